/*
 * Checks what a hit shows on screen and how the visual components start, grow and stop. Some tests
 * run the path from OnHit through the emitter chosen by the target's HitEffect to a splash copy
 * out of the pool; others call Emit directly or drive a visual built on a bare object. Time moves
 * through Step, whose default frame is 0.02 s by the times expected here. Fields such as
 * templates, durations and particle lists are filled in before the call or frame that reads them,
 * so the order of the set-up lines matters.
 */
#include "combat/area_vfx.h"
#include "combat/base_fx.h"
#include "combat/blood_hit_effect.h"
#include "combat/blood_screen_splash.h"
#include "combat/sparks_hit_effect.h"
#include "combat/triggerable_vfx.h"
#include "combat/vfx_triggerable_on_fly.h"
#include "core/pool_manager.h"
#include "hero/hero_fixture.h"
#include "hero/player_manager.h"
#include "platform/json.h"

#include <string>

using namespace hero_test;
using Game::GlobalComponent::PoolManager;

namespace {

// A target gets no link to the emitters, so both have to be in the scene before the first OnHit.
// Neither has templates at first; a test that wants splashes fills BloodSFXPrefabs itself.
class HitEffectsTest : public HeroWorld {
protected:
    HitEffectsTest() {
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        blood = GameObject::Create("Blood")->AddComponent<BloodHitEffect>();
        sparks = GameObject::Create("Sparks")->AddComponent<SparksHitEffect>();
    }
    PoolManager* pools = nullptr;
    BloodHitEffect* blood = nullptr;
    SparksHitEffect* sparks = nullptr;
};

// The chosen emitter moves to the hit point, so its position is the evidence and no template is
// needed.
TEST_F(HitEffectsTest, TheEntitysKindPicksTheEmitter) {
    struct Case {
        HitEffectType kind;
        bool bleeds;
        bool sparkles;
    };
    // The last row is a value outside the two handled kinds: neither emitter may move for it.
    const Case cases[] = {{HitEffectType::Blood, true, false},
                          {HitEffectType::Sparks, false, true},
                          {static_cast<HitEffectType>(7), false, false}};
    for (const Case& c : cases) {
        // Both go back to the origin, or a position left by the previous case would pass for a
        // move in this one.
        blood->transform()->SetPosition(Vector3::zero);
        sparks->transform()->SetPosition(Vector3::zero);
        HitEntity* target = Make("Target", Faction::Civilian);
        target->HitEffect = c.kind;
        target->OnHit(DamageType::Bullet, nullptr, 10, {1, 2, 3}, Vector3::forward, 0);
        EXPECT_EQ(blood->transform()->position() == Vector3(1, 2, 3), c.bleeds) << static_cast<int>(c.kind);
        EXPECT_EQ(sparks->transform()->position() == Vector3(1, 2, 3), c.sparkles) << static_cast<int>(c.kind);
    }
    EXPECT_EQ(pools->ItemInUseCount, 0);  // a blood emitter without templates only moves
}

TEST_F(HitEffectsTest, ABloodSplashStaysFiveSeconds) {
    GameObject* splash = runtime.CreateTemplate(Json::parse(R"({"name":"Splash"})"), "test");
    blood->BloodSFXPrefabs = {splash};
    blood->Emit({0, 1, 0});
    GameObject* shown = GameObject::Find("Splash(Clone)");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform()->position(), Vector3(0, 1, 0));
    // 249 frames of 0.02 s make 4.98 s, just short of the limit; the two frames after that reach
    // 5.02 s.
    Step(249);
    EXPECT_TRUE(shown->activeSelf());
    Step(2);
    EXPECT_FALSE(shown->activeSelf());
}

// The splash pools are made before play, big enough for the fastest hits: 5 s of them at 20 a
// second make no copy, whichever templates the random pick lands on.
TEST_F(HitEffectsTest, TheSplashPoolsAreMadeBeforePlayForTheFastestHits) {
    GameObject* emitter = GameObject::Create("Bleeding");
    // The emitter stays switched off while its templates are added, so that they are in place when
    // it wakes and makes its pools.
    emitter->SetActive(false);
    auto* bleeding = emitter->AddComponent<BloodHitEffect>();
    for (const char* name : {"Spray", "Drops", "Mist"}) {
        bleeding->BloodSFXPrefabs.emplace_back(runtime.CreateTemplate(Json::parse(std::string(R"({"name":")") + name + "\"}"), "test"));
    }
    // 5 s at 20 hits a second keep 100 splashes alive, about 33 for each of three templates; 68
    // leaves room for an uneven random pick.
    EXPECT_EQ(bleeding->SplashCopiesPerTemplate(), 68);
    emitter->SetActive(true);
    Step();
    const int made = pools->TotalItemsCount;
    EXPECT_EQ(made, 3 * 68);
    // Two frames of 0.025 s per hit give 20 hits a second for 10 s. That is twice a splash's life,
    // so the later hits have to reuse copies that went back.
    for (int hit = 0; hit < 200; ++hit) {
        bleeding->Emit({0, 1, 0});
        Step(2, 0.025);
    }
    EXPECT_EQ(pools->TotalItemsCount, made) << "no hit made a copy";
    // About 100 splashes are still alive at the end. The lower bound shows that they really were
    // taken, since an emitter that did nothing would also make no copies.
    EXPECT_GT(pools->ItemInUseCount, 90);
}

TEST_F(HitEffectsTest, OneTemplateTakesEverySplashUpToThePoolsCap) {
    GameObject* emitter = GameObject::Create("Bleeding");
    emitter->SetActive(false);
    auto* bleeding = emitter->AddComponent<BloodHitEffect>();
    // Without templates there is nothing to share the splashes among, and the count is 0.
    EXPECT_EQ(bleeding->SplashCopiesPerTemplate(), 0);
    bleeding->BloodSFXPrefabs = {runtime.CreateTemplate(Json::parse(R"({"name":"Splash"})"), "test")};
    // A single template cannot share the load, so it gets the full 5 x 20 = 100.
    EXPECT_EQ(bleeding->SplashCopiesPerTemplate(), 100);
}

// A hail of hits fills the splash pool: the hit goes on without its splash.
TEST_F(HitEffectsTest, AFullSplashPoolSkipsTheSplashNotTheHit) {
    LogCapture log;
    GameObject* splash = runtime.CreateTemplate(Json::parse(R"({"name":"Splash"})"), "test");
    blood->BloodSFXPrefabs = {splash};
    HitEntity* target = Make("Target", Faction::Civilian);
    // The loop takes 101 points off, so the target needs more health than that to outlive it.
    target->Health.Max = target->Health.Current = 1000;
    // No Step runs between the hits, so no splash expires: the first 100 fill the pool and the
    // 101st finds it full.
    for (int i = 0; i < 101; ++i) {
        EXPECT_NO_THROW(target->OnHit(DamageType::Bullet, nullptr, 1, {0, 1, 0}, Vector3::forward, 0)) << i;
    }
    EXPECT_EQ(target->Health.Current, 899) << "every hit landed";
    EXPECT_EQ(pools->ItemInUseCount, 100);
    // The skipped splash leaves an error in the log, so a full pool can be noticed although the
    // hit itself succeeds.
    EXPECT_TRUE(log.Contains(LogType::Error, "hit splash skipped: No such pool named Splash"));
}

TEST_F(HitEffectsTest, TheScreenSplashFadesFromItsMaximum) {
    GameObject* object = GameObject::Create("Splash");
    auto* image = object->AddComponent<Image>();
    auto* splash = object->AddComponent<BloodScreenSplash>();
    ASSERT_EQ(BloodScreenSplash::Instance(), splash);
    splash->Hit();
    Step();
    // The first frame after Hit shows the full 0.5. From there the splash loses 0.5 a second: 25
    // frames take off 0.25, and 30 more would take off 0.3, which is more than is left, so the
    // last check also covers the stop at zero.
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    Step(25);
    EXPECT_NEAR(image->color.a, 0.25f, 1e-4f);
    Step(30);
    EXPECT_FLOAT_EQ(image->color.a, 0);
}

struct TimingCase {
    bool stackable;
    float secondStart;  // seconds after the first
    float runsFor;      // seconds from the first start
};

TEST_F(HitEffectsTest, AVisualStopsWhenItsTimeIsUp) {
    // The duration keeps its default, which these numbers put at 5 s. A stackable second start at
    // 2 s adds to the first, 5 + 5 = 10; a non-stackable one restarts the clock, 2 + 5 = 7. At 6 s
    // the first run is already over, so there is nothing to stack on: 6 + 5 = 11.
    const TimingCase cases[] = {{true, 2, 10}, {false, 2, 7}, {true, 6, 11}};
    for (const TimingCase& c : cases) {
        GameObject* object = GameObject::Create("Buff");
        GameObject* glow = GameObject::Create("Glow", object->transform());
        glow->SetActive(false);
        auto* fx = object->AddComponent<BaseGameObjectsVFX>();
        fx->GameObjects = {glow};
        fx->StackableDuration = c.stackable;
        const float start = Time::time();
        fx->StartEffect();
        EXPECT_TRUE(glow->activeSelf());
        while (Time::time() - start < c.secondStart - 1e-4f) Step();
        // The wait after this start gives up at 20 s, so a visual that does not stop fails the
        // check instead of hanging the test.
        fx->StartEffect();
        while (fx->IsActive() && Time::time() - start < 20) Step();
        EXPECT_NEAR(Time::time() - start, c.runsFor, 0.03f) << c.stackable << " " << c.secondStart;
        EXPECT_FALSE(glow->activeSelf());
        Destroy(object);
    }
}

TEST_F(HitEffectsTest, AVisualWithoutDurationRunsUntilStopped) {
    GameObject* object = GameObject::Create("Combo");
    auto* particles = GameObject::Create("Sparkle", object->transform())->AddComponent<ParticleSystem>();
    // With playOnAwake off, a playing system can only be the work of StartEffect.
    particles->playOnAwake = false;
    auto* burst = GameObject::Create("Burst", object->transform())->AddComponent<ParticleSystem>();
    burst->playOnAwake = false;
    auto* trail = GameObject::Create("Trail", object->transform())->AddComponent<TrailRenderer>();
    trail->gameObject()->SetActive(false);
    auto* fx = object->AddComponent<TrailedComboVFX>();
    fx->EffectDuration = 0;
    fx->ParticleEffects = {particles};
    fx->OneshotParticles = {burst};
    fx->Trails = {trail};
    fx->StartEffect();
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(burst->particleCount(), 1);
    EXPECT_TRUE(trail->gameObject()->activeSelf());
    // 500 frames are 10 s, twice the default duration, so a zero that fell back to the default
    // would show here.
    Step(500);
    EXPECT_TRUE(fx->IsActive());
    fx->StopEffect();
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_FALSE(trail->gameObject()->activeSelf());
}

}  // namespace

namespace {

TEST_F(HitEffectsTest, AnAreaVisualScalesItsParticlesWithTheRadius) {
    GameObject* object = GameObject::Create("Puddle");
    auto* particles = GameObject::Create("Bubbles", object->transform())->AddComponent<ParticleSystem>();
    auto* fx = object->AddComponent<AreaVFX>();
    fx->GameObjects = {particles->gameObject()};
    fx->ScaleMultiplier = {1, 0, 2};
    fx->MinRadius = 2;
    fx->MaxRadius = 3;
    fx->GrowPerSecond = 1;
    fx->EffectDuration = 0;
    Step();  // its first frame, then a step of growth
    // Nothing here called StartEffect: the area visual starts by itself.
    EXPECT_TRUE(fx->IsActive());
    EXPECT_NEAR(fx->CurrentRadius(), 2.02f, 1e-4f);
    // The scale is the radius times the multiplier, 2.02 x 1 and 2.02 x 2. The zero multiplier
    // leaves y at 1 instead of flattening the particles.
    EXPECT_EQ(particles->transform()->localScale(), Vector3(2.02f, 1, 4.04f));
    // 100 frames could add 2 m. The radius is not clamped to MaxRadius: the last 0.02 m step
    // carries it from about 3.00 to 3.02, where it rests.
    Step(100);
    EXPECT_NEAR(fx->CurrentRadius(), 3.02f, 1e-3f);  // growth stops once past the maximum
}

// The particle system keeps its own playOnAwake setting here, so it is the visual's first frame
// that has to silence it.
TEST_F(HitEffectsTest, ATriggerableVisualStopsOnItsFirstFrameAndPlaysOnDemand) {
    GameObject* object = GameObject::Create("Flight");
    auto* particles = object->AddComponent<ParticleSystem>();
    auto* fx = object->AddComponent<TriggerableVFX>();
    fx->ParticleSystems = {particles};
    Step();
    EXPECT_FALSE(particles->isPlaying());
    fx->StartVFX();
    EXPECT_TRUE(particles->isPlaying());
    fx->StopVFX();
    EXPECT_FALSE(particles->isPlaying());
}

// The flight visual follows the default hero's flight, stops when the hero is switched off or
// on, and lets go of the hero when it goes.
TEST_F(HitEffectsTest, TheFlightVisualPlaysWhileTheDefaultHeroFlies) {
    GameObject* hero = HeroOnStreet(runtime);
    auto* players = GameObject::Create("Managers")->AddComponent<PlayerManager>();
    ASSERT_EQ(players->DefaulPlayer.Get(), hero->GetComponent<Player>());
    AnimationController& flight = *players->DefaulAnimationController;
    Player& player = *players->DefaulPlayer;

    GameObject* object = GameObject::Create("FlightTrail");
    auto* particles = object->AddComponent<ParticleSystem>();
    object->AddComponent<VFXTriggerableOnFly>()->ParticleSystems = {particles};
    Step();
    EXPECT_FALSE(particles->isPlaying()) << "the hero walks";
    // The rows hold references to the hero's real events and run in order on one visual. A start
    // comes before each row that expects a stop, otherwise the particles would be silent already
    // and the row would prove nothing.
    const struct {
        const char* what;
        Event<>& event;
        bool playing;
    } steps[] = {
        {"flight starts", flight.StartSuperFlyEvent, true},
        {"flight stops", flight.StopSuperFlyEvent, false},
        {"flight starts again", flight.StartSuperFlyEvent, true},
        {"the hero is switched off", player.PlayerDisableEvent, false},
        {"flight starts once more", flight.StartSuperFlyEvent, true},
        {"the hero is switched on", player.PlayerEnableEvent, false},
    };
    for (const auto& step : steps) {
        step.event.Raise();
        EXPECT_EQ(particles->isPlaying(), step.playing) << step.what;
    }
    // The visual must unsubscribe when it is destroyed, or the hero's next flight would call into
    // a dead object. The Step lets the destruction take effect before the events are looked at.
    Destroy(object);
    Step();
    EXPECT_TRUE(flight.StartSuperFlyEvent.empty());
    EXPECT_TRUE(player.PlayerDisableEvent.empty());
}

}  // namespace
