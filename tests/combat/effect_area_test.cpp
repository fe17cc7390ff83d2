/*
 * Checks how effect areas collect what is inside them, hurt it once a second and end. An area
 * keeps two lists: colliders, filtered by layer, and the entities those colliders belong to, which
 * take the damage. Entries come from trigger messages, mostly sent by hand through Enter, or from
 * the look around that an area takes when it becomes active. Tests then step the clock, where 50
 * steps make a second, and compare health with ticks of 100 damage.
 */
#include "combat/body_part_damage_reciever.h"
#include "combat/damage_over_time_area.h"
#include "core/pool_manager.h"
#include "hero/hero_fixture.h"
#include "platform/json.h"

#include <string>

using namespace hero_test;
using Game::Enemy::BodyPartDamageReciever;
using Game::GlobalComponent::PoolManager;

namespace {

// The Walker template further down writes this layer as a plain 9, so the two have to change
// together.
constexpr int kAreaLayer = 9;
constexpr int kOtherLayer = 10;

// Steps of 0.02 s: 50 a second.
class EffectAreaTest : public HeroWorld {
protected:
    EffectAreaTest() { pools = GameObject::Create("Pools")->AddComponent<PoolManager>(); }

    // An area of radius 2 at `at`, on the area layer; permanent unless given a duration.
    template <class T = DamageOverTimeArea>
    T* Area(Vector3 at = Vector3::zero, float duration = 0) {
        GameObject* object = GameObject::Create("Acid");
        // The object stays inactive while it is set up, because a permanent area becomes active as
        // soon as it is enabled and would otherwise start with default layers, duration and
        // radius.
        object->SetActive(false);
        object->transform()->SetPosition(at);
        object->AddComponent<SphereCollider>()->SetRadius(2);
        T* area = object->template AddComponent<T>();
        area->AffectedLayers = 1 << kAreaLayer;
        area->EffectDuration = duration;
        // Equal limits hold a growing area at the radius of 2. The check is made at compile time
        // because a plain EffectArea is not a growing one and need not have these fields.
        if constexpr (std::is_base_of_v<EffectGrowingArea, T>) area->MinRadius = area->MaxRadius = 2;
        object->SetActive(true);
        return area;
    }

    HitEntity* Body(const std::string& name, Vector3 at, int layer = kAreaLayer) {
        HitEntity* entity = Make(name, Faction::Civilian, at);
        entity->gameObject()->SetLayer(layer);
        entity->gameObject()->AddComponent<BoxCollider>();
        // With 1000 health a body survives several ticks of 100, so the health that is left tells
        // how many ticks it took.
        entity->Health.Setup(1000, 1000);
        return entity;
    }

    // Sends the message straight to the area, so an entity can enter wherever it stands. Stranger
    // does so from 20 m away.
    void Enter(EffectArea* area, HitEntity* entity) {
        physics_testing::SendTrigger(*area, physics_testing::Phase::Enter, entity->GetComponent<Collider>());
    }

    PoolManager* pools = nullptr;
};

TEST_F(EffectAreaTest, APermanentAreaHurtsEveryoneInsideEverySecondWhateverTheirLayer) {
    DamageOverTimeArea* area = Area();
    ASSERT_TRUE(area->IsActive());
    HitEntity* inside = Body("Inside", {0.5f, 0, 0});
    HitEntity* stranger = Body("Stranger", {20, 0, 0}, kOtherLayer);
    Enter(area, inside);
    Enter(area, stranger);
    Step(51);  // the first tick, a period after the game began
    EXPECT_FLOAT_EQ(inside->Health.Current, 900);
    EXPECT_FLOAT_EQ(stranger->Health.Current, 900);
    EXPECT_EQ(area->AffectedColliders().size(), 1u);  // the collider list keeps to its layers
    // Another 50 steps are one more period, so exactly one more tick lands.
    Step(50);
    EXPECT_FLOAT_EQ(inside->Health.Current, 800);
    EXPECT_EQ(inside->LastDamageType, DamageType::Instant);

    physics_testing::SendTrigger(*area, physics_testing::Phase::Exit, inside->GetComponent<Collider>());
    // Inside stays at 800 after its exit, while Stranger's drop to 700 shows that the area is
    // still ticking.
    Step(50);
    EXPECT_FLOAT_EQ(inside->Health.Current, 800);
    EXPECT_FLOAT_EQ(stranger->Health.Current, 700);
}

TEST_F(EffectAreaTest, ABodyPartBringsItsWholeEntityOnceAndIgnoredOnesStayUnhurt) {
    DamageOverTimeArea* area = Area();
    HitEntity* body = Body("Body", {0.5f, 0, 0});
    GameObject* arm = GameObject::Create("Arm", body->transform());
    arm->SetLayer(kAreaLayer);
    arm->AddComponent<BoxCollider>();
    // The arm's collider leads to the same entity as the body's own. Both enter, yet one tick
    // takes 100 and not 200.
    arm->AddComponent<BodyPartDamageReciever>()->RerouteEntity = body;
    HitEntity* owner = Body("Owner", {-0.5f, 0, 0});
    HitEntity* ignored[] = {owner};
    // Set before anything enters, so the owner is already known as ignored when its message
    // arrives.
    area->SetIgnorable(ignored);
    Enter(area, body);
    physics_testing::SendTrigger(*area, physics_testing::Phase::Enter, arm->GetComponent<Collider>());
    Enter(area, owner);
    Step(51);
    EXPECT_FLOAT_EQ(body->Health.Current, 900);
    EXPECT_FLOAT_EQ(owner->Health.Current, 1000);
}

TEST_F(EffectAreaTest, AnEntityKilledByATickIsNotTickedAgain) {
    DamageOverTimeArea* area = Area();
    HitEntity* victim = Body("Victim", {0.5f, 0, 0});
    // The first tick leaves 50 and the second kills, which makes two hits. The 200 steps last 4
    // seconds, long enough for further ticks if the dead entity were still listed.
    victim->Health.Setup(150, 150);
    int hits = 0;
    victim->OnHitEvent.Subscribe([&](HitEntity*) { ++hits; });
    Enter(area, victim);
    Step(200);
    EXPECT_TRUE(victim->IsDead());
    EXPECT_EQ(hits, 2);
    EXPECT_TRUE(area->AffectedHitEntities().empty());
}

TEST_F(EffectAreaTest, AnEntityPooledInsideIsNotTickedWhereItIsTakenAgain) {
    DamageOverTimeArea* area = Area();
    GameObject* walker = runtime.CreateTemplate(Json::parse(R"({"name":"Walker","layer":9,"components":[
        {"type":"BoxCollider"},{"type":"Game::Character::CharacterController::HitEntity"}]})"), "test");
    GameObject* copy = pools->GetFromPool(walker, {0.5f, 0, 0}, Quaternion::identity);
    auto* entity = copy->GetComponent<HitEntity>();
    entity->Initialization(true);
    Enter(area, entity);
    Step(51);
    EXPECT_FLOAT_EQ(entity->Health.Current, 0);  // 100 health, one tick

    // Fills the health again before the copy goes back, so any tick that reached it in its new
    // place would show.
    entity->Initialization(true);
    pools->ReturnToPool(copy);
    // The pool has to hand out the same copy, or the check would look at an entity that had not
    // been inside the area.
    ASSERT_EQ(pools->GetFromPool(walker, {300, 0, 0}, Quaternion::identity), copy);
    // 60 steps are 1.2 seconds, so at least one tick period passes while the copy stands 300 m
    // away.
    Step(60);
    EXPECT_FLOAT_EQ(entity->Health.Current, 100);
    EXPECT_TRUE(area->AffectedHitEntities().empty());
}

TEST_F(EffectAreaTest, ActivatingTakesInWhatIsAlreadyInside) {
    HitEntity* early = Body("Early", {1, 0, 0});
    HitEntity* far = Body("Far", {6, 0, 0});
    DamageOverTimeArea* area = Area();
    // Read without a step in between, so the list was filled during activation. Early stands
    // within the radius of 2, and Far at 6 is left out.
    EXPECT_EQ(area->AffectedColliders().size(), 1u);
    Step(51);
    EXPECT_FLOAT_EQ(early->Health.Current, 900);
    EXPECT_FLOAT_EQ(far->Health.Current, 1000);
}

TEST_F(EffectAreaTest, DurationsBelowAThousandthArePermanentAtBothEnds) {
    struct Case {
        float duration;
        bool activeOnEnable;
        bool activeAfterThreeSeconds;
    };
    // 0.0005 is not zero but lies under the limit, so it must count as permanent both when the
    // area is enabled and when its end is checked. The area of 2 seconds waits for Activate and is
    // over after 3.
    const Case cases[] = {{0, true, true}, {0.0005f, true, true}, {2, false, false}};
    for (const Case& c : cases) {
        EffectArea* area = Area<EffectArea>(Vector3::zero, c.duration);
        EXPECT_EQ(area->IsActive(), c.activeOnEnable) << c.duration;
        if (!area->IsActive()) area->Activate();
        Step(150);
        EXPECT_EQ(area->IsActive(), c.activeAfterThreeSeconds) << c.duration;
        Destroy(area->gameObject());
        Step();
    }
}

TEST_F(EffectAreaTest, ATimedAreaEndsAfterItsDurationAndForgetsWhatWasInside) {
    HitEntity* early = Body("Early", {1, 0, 0});
    DamageOverTimeArea* area = Area(Vector3::zero, 1.5f);
    // The argument is the owner to whom the hits are credited. Early is also inside the area, and
    // being the owner does not spare it from the tick after one second.
    area->Activate(early);
    EXPECT_TRUE(area->IsActive());
    // 1.5 seconds are 75 steps. The checks at 74 and 76 steps leave one step of tolerance on
    // either side.
    Step(74);
    EXPECT_TRUE(area->IsActive());
    Step(2);
    EXPECT_FALSE(area->IsActive());
    EXPECT_TRUE(area->AffectedColliders().empty());
    EXPECT_TRUE(area->AffectedHitEntities().empty());
    EXPECT_EQ(early->LastHitOwner.Get(), early);
    EXPECT_FALSE(area->GetComponent<Collider>()->enabled());
}

TEST_F(EffectAreaTest, AGrowingAreaWidensUntilPastItsMaximum) {
    GameObject* object = GameObject::Create("Cloud");
    object->SetActive(false);
    auto* sphere = object->AddComponent<SphereCollider>();
    auto* area = object->AddComponent<EffectGrowingArea>();
    area->MinRadius = 1;
    area->MaxRadius = 2;
    area->GrowPerSecond = 1;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(sphere->radius(), 1);
    Step(25);
    // 25 steps at 1 m a second add 0.5 to the starting radius of 1.
    EXPECT_NEAR(sphere->radius(), 1.5f, 1e-4f);
    // The limit is tested after growing, so a radius of 2.00 still takes one more step of 0.02
    // before growth stops.
    Step(100);
    EXPECT_NEAR(sphere->radius(), 2.02f, 1e-4f);  // the step that passed the maximum was the last
    area->Deactivate();
    // A new activation starts again from MinRadius and does not keep the radius reached before.
    area->Activate();
    EXPECT_FLOAT_EQ(sphere->radius(), 1);
}

}  // namespace
