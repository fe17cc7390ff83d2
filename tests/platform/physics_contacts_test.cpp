/*
 * Builds small physics scenes and checks which contact messages arrive, on which objects, and with
 * what data. A typical test places colliders, gives some of them bodies, attaches ContactLog
 * components, advances the world with Step, then counts log entries by name or reads the first
 * one. Logs go on before the stepping, since the enter message comes once per contact and a late
 * log would miss it. The layer and material tests judge by position and velocity instead, and the
 * last test sends messages directly without any step.
 */
#include "physics_test_support.h"
#include "platform/json.h"

#include "platform/src/physics/layer_matrix.h"

namespace engine::testing {
namespace {

class PhysicsContacts : public PhysicsTest {};

// A ball thrown at a static wall: both sides hear of it, each from its own side.
TEST_F(PhysicsContacts, ContactSignsSeenFromEachSide) {
    // The wall is 1 thick and centred at x = 5, so its near face lies at 4.5, which is the contact
    // point expected further down.
    BoxCollider* wall = Box("Wall", Vector3(5, 0, 0), Vector3(1, 10, 10));
    auto* wallLog = wall->gameObject()->AddComponent<ContactLog>();
    SphereCollider* ball = Sphere("Ball", Vector3(0, 0, 0));
    Rigidbody* body = Body(ball, 2);
    // Without gravity the ball flies straight along x, which keeps the normals and velocities on
    // one axis and the expected values exact.
    body->SetUseGravity(false);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    body->SetVelocity(Vector3(10, 0, 0));
    Step(40);

    const auto* onBall = ballLog->First("CollisionEnter");
    const auto* onWall = wallLog->First("CollisionEnter");
    // Both entries are dereferenced from here on, so a missing message has to end the test here
    // instead of reading through null.
    ASSERT_NE(onBall, nullptr);
    ASSERT_NE(onWall, nullptr);
    // The static receiver sees the hitter's velocity from before the hit.
    EXPECT_NEAR(onWall->collision.relativeVelocity.x, 10, 1e-3f);
    // Relative velocity is the other side's minus the receiver's: 0 - 10 = -10 for the ball, 10 -
    // 0 = 10 for the wall.
    EXPECT_NEAR(onBall->collision.relativeVelocity.x, -10, 1e-3f);
    ASSERT_GT(onBall->contacts.size(), 0u);
    ASSERT_GT(onWall->contacts.size(), 0u);
    // Normals point from the other collider into the receiver: closing hits have a positive dot.
    EXPECT_NEAR(onBall->contacts[0].normal.x, -1, 1e-3f);
    EXPECT_NEAR(onWall->contacts[0].normal.x, 1, 1e-3f);
    // The ball gets (-1) * (-10) = 10 and the wall 1 * 10 = 10, so the sign of the dot is the same
    // whichever side receives the message.
    EXPECT_GT(Vector3::Dot(onBall->contacts[0].normal, onBall->collision.relativeVelocity), 0);
    EXPECT_GT(Vector3::Dot(onWall->contacts[0].normal, onWall->collision.relativeVelocity), 0);
    EXPECT_EQ(onBall->contacts[0].thisCollider, ball);
    EXPECT_EQ(onBall->contacts[0].otherCollider, wall);
    EXPECT_EQ(onWall->contacts[0].thisCollider, wall);
    EXPECT_NEAR(onBall->contacts[0].point.x, 4.5f, 0.05f);
    EXPECT_EQ(onBall->collision.contactCount, static_cast<int>(onBall->contacts.size()));
    EXPECT_EQ(onWall->collision.rigidbody, body);
    EXPECT_EQ(onWall->collision.transform, ball->transform());
    // The wall has no Rigidbody, so the ball's message carries a null body and the wall is known
    // only by its collider and game object.
    EXPECT_EQ(onBall->collision.rigidbody, nullptr);
    EXPECT_EQ(onBall->collision.gameObject, wall->gameObject());

    // The impulse stops a 2 kg ball doing 10 m/s: 20 N·s, pushing the ball back.
    const Vector3 impulse = onBall->collision.impulse;
    EXPECT_NEAR(impulse.x, -20, 1.0f);
    // The two sides get equal and opposite impulses. The tolerance of 1 leaves room for the
    // solver, unlike the tight bounds on velocity and normal.
    EXPECT_NEAR(onWall->collision.impulse.x, 20, 1.0f);
}

TEST_F(PhysicsContacts, EnterStayExit) {
    Ground();
    // The crate is 1 high, so from y = 0.6 its underside starts 0.1 above the ground. It has to
    // fall first, and the enter comes from a real landing rather than from an overlap at the
    // start.
    BoxCollider* crate = Box("Crate", Vector3(0, 0.6f, 0));
    Rigidbody* body = Body(crate, 1);
    auto* log = crate->gameObject()->AddComponent<ContactLog>();
    Step(20);
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
    // Of the 20 steps some go to the fall and one to the enter, so the test asks only for more
    // than 10 stays rather than an exact count.
    EXPECT_GT(log->Count("CollisionStay"), 10);
    EXPECT_EQ(log->Count("CollisionExit"), 0);
    EXPECT_EQ(log->First("CollisionEnter")->other, "Ground");
    body->SetVelocity(Vector3(0, 10, 0));
    Step(10);
    // An assertion, because the next lines read the exit entry and there must be one. The exit
    // carries no contact points, as the shapes no longer touch.
    ASSERT_EQ(log->Count("CollisionExit"), 1);
    EXPECT_EQ(log->First("CollisionExit")->other, "Ground");
    EXPECT_TRUE(log->First("CollisionExit")->contacts.empty());
}

TEST_F(PhysicsContacts, MessagesAlsoReachTheBodysObjectAndDisabledBehaviours) {
    Ground();
    GameObject* car = Place("Car", Vector3(0, 1, 0));
    car->AddComponent<Rigidbody>();
    auto* carLog = car->AddComponent<ContactLog>();
    // The log on the car is switched off on purpose: disabled behaviours still receive collision
    // messages, and the count below proves it.
    carLog->SetEnabled(false);
    // The collider sits on a child while the Rigidbody is on the parent. One landing must
    // therefore reach two objects, once each: the bumper that owns the collider and the car that
    // owns the body.
    GameObject* bumper = GameObject::Create("Bumper", car->transform());
    bumper->AddComponent<BoxCollider>();
    auto* bumperLog = bumper->AddComponent<ContactLog>();
    Step(30);
    EXPECT_EQ(carLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(bumperLog->Count("CollisionEnter"), 1);
}

TEST_F(PhysicsContacts, StaticAndKinematicPairsMakeNoCollisionMessages) {
    BoxCollider* a = Box("A", Vector3::zero);
    auto* log = a->gameObject()->AddComponent<ContactLog>();
    Box("Overlapping static", Vector3(0.5f, 0, 0));
    // A spans -0.5 to 0.5 and this box -1 to 0, so they overlap by half a unit from the first
    // step. Silence in the log thus comes from the kind of pair, not from a lack of contact.
    Rigidbody* kinematic = Body(Box("Kinematic", Vector3(-0.5f, 0, 0)));
    kinematic->SetIsKinematic(true);
    Step(5);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(PhysicsContacts, KinematicBodyHitsDynamicOne) {
    Rigidbody* ram = Body(Box("Ram", Vector3(-2, 5, 0)));
    ram->SetIsKinematic(true);
    auto* ramLog = ram->gameObject()->AddComponent<ContactLog>();
    Rigidbody* target = Body(Box("Target", Vector3(0, 5, 0)));
    // The target must hang at y = 5 in the ram's path; under gravity it would drop away before the
    // ram arrives.
    target->SetUseGravity(false);
    for (int i = 1; i <= 20; ++i) {
        // The ram moves 0.1 per step, with each MovePosition followed by its own Step. Its front
        // face is at -1.5 + 0.1 * i and meets the target's face at -0.5 around i = 10, leaving the
        // other steps to push.
        ram->MovePosition(Vector3(-2 + 0.1f * static_cast<float>(i), 5, 0));
        Step(1);
    }
    // The ram keeps pressing after the first touch, yet one continuous contact may give only one
    // enter.
    EXPECT_EQ(ramLog->Count("CollisionEnter"), 1);
    EXPECT_GT(target->velocity().x, 0.5f);
}

// Triggers: a body on either side, stay every step, and trigger against trigger.
TEST_F(PhysicsContacts, TriggerEnterStayEveryStepAndExit) {
    BoxCollider* zone = Box("Zone", Vector3::zero, Vector3(4, 4, 4));
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    SphereCollider* ball = Sphere("Ball", Vector3(0, 0, 0));
    Rigidbody* body = Body(ball);
    body->SetUseGravity(false);
    // The body is put to sleep so that the stay count also shows that a resting body goes on
    // getting trigger messages.
    body->Sleep();
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    Step(10);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    // Ten steps give one enter and then a stay in each of the other nine; the enter step sends no
    // stay of its own.
    EXPECT_EQ(zoneLog->Count("TriggerStay"), 9);
    EXPECT_EQ(ballLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(ballLog->First("TriggerEnter")->other, "Zone");
    EXPECT_EQ(zoneLog->First("TriggerEnter")->other, "Ball");
    EXPECT_EQ(zoneLog->Count("CollisionEnter"), 0);
    EXPECT_TRUE(body->velocity() == Vector3::zero);  // a trigger never pushes

    // The zone reaches 2 units from the origin, so x = 10 is well outside. Moving the transform is
    // enough: the next step notices the separation and tells both sides.
    ball->transform()->SetPosition(Vector3(10, 0, 0));
    Step(1);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
    EXPECT_EQ(ballLog->Count("TriggerExit"), 1);
}

TEST_F(PhysicsContacts, TriggerPairsNeedABodyOnOneSide) {
    struct Case {
        const char* name;
        bool otherTrigger;
        bool body;
        bool kinematic;
        int enters;
    };
    // With no body on either side nothing is sent, even between two triggers. One body is enough,
    // kinematic or not, and whether the other collider is itself a trigger makes no difference.
    const Case cases[] = {
        {"static collider", false, false, false, 0},
        {"static trigger", true, false, false, 0},
        {"kinematic collider", false, true, true, 1},
        {"kinematic trigger", true, true, true, 1},
        {"dynamic trigger", true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* zone = Box("Zone", Vector3::zero, Vector3(4, 4, 4));
        zone->SetIsTrigger(true);
        auto* log = zone->gameObject()->AddComponent<ContactLog>();
        BoxCollider* other = Box("Other", Vector3(0, 0, 0));
        other->SetIsTrigger(c.otherTrigger);
        if (c.body) {
            Rigidbody* body = Body(other);
            body->SetUseGravity(false);
            body->SetIsKinematic(c.kinematic);
        }
        Step(2);
        EXPECT_EQ(log->Count("TriggerEnter"), c.enters);
        // Both objects must go before the next case. A kinematic box left over from one case would
        // enter the next zone too and make its count 2 instead of 1.
        DestroyImmediate(zone->gameObject());
        DestroyImmediate(other->gameObject());
    }
}

// Leaving by deactivation sends no exit; coming back inside sends a new enter.
TEST_F(PhysicsContacts, NoExitOnDeactivationAndANewEnterOnReturn) {
    BoxCollider* zone = Box("Zone", Vector3::zero, Vector3(4, 4, 4));
    zone->SetIsTrigger(true);
    auto* log = zone->gameObject()->AddComponent<ContactLog>();
    SphereCollider* ball = Sphere("Ball", Vector3::zero);
    Body(ball)->SetUseGravity(false);

    struct Leave {
        const char* how;
        std::function<void()> leave;
        std::function<void()> back;
    };
    const Leave ways[] = {
        {"object", [&] { ball->gameObject()->SetActive(false); }, [&] { ball->gameObject()->SetActive(true); }},
        {"collider", [&] { ball->SetEnabled(false); }, [&] { ball->SetEnabled(true); }},
    };
    for (const Leave& way : ways) {
        SCOPED_TRACE(way.how);
        // Clearing the log does not end the overlap. In the first pass the ball enters during the
        // two steps below, but in the second it is already inside, so that pass starts with no
        // enter at all.
        log->entries.clear();
        Step(2);
        way.leave();
        Step(3);
        EXPECT_EQ(log->Count("TriggerExit"), 0);
        // Taken as a baseline because the passes differ: it is 1 for the object case and 0 for the
        // collider case, and coming back must add exactly one to either.
        const int enters = log->Count("TriggerEnter");
        way.back();
        Step(1);
        EXPECT_EQ(log->Count("TriggerEnter"), enters + 1);
    }
    // Destruction follows the same rule as deactivation: the collider disappears without an exit
    // for the zone.
    Destroy(ball->gameObject());
    Step(3);
    EXPECT_EQ(log->Count("TriggerExit"), 0);
}

TEST_F(PhysicsContacts, MessageThatDisablesItsColliderIsSafe) {
    class Vanish : public Behaviour {
    public:
        // Deactivates the arriving object from inside the message, while other enters of the same
        // step may still be waiting to be sent.
        void OnTriggerEnter(Collider* other) override { other->gameObject()->SetActive(false); }
    };
    BoxCollider* zone = Box("Zone", Vector3::zero, Vector3(10, 10, 10));
    zone->SetIsTrigger(true);
    zone->gameObject()->AddComponent<Vanish>();
    std::vector<Rigidbody*> balls;
    // The balls stand at x = 0 to 4, and the last reaches 4.5, inside the zone's half width of 5.
    // All five overlap from the start, and each must still get its turn although earlier ones
    // vanish.
    for (int i = 0; i < 5; ++i) {
        Rigidbody* b = Body(Sphere("Ball", Vector3(static_cast<float>(i), 0, 0)));
        b->SetUseGravity(false);
        balls.push_back(b);
    }
    Step(3);
    for (Rigidbody* b : balls) EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(PhysicsContacts, LayerMatrixFromSettingsAndAtRunTime) {
    detail::LayerMatrix matrix;
    LogCapture log;
    matrix.Load(ParseJson(R"({"collisionMatrix": {"Water": ["Default", "12", "Nowhere"], "31": ["31"], "Bad": 3}})", "t"),
                "project.json");
    // The lists name layers that the key layer does not collide with, by name or by number, and a
    // pair counts in both directions. Water is 4 and Default 0 here, so one entry turns off both
    // (4, 0) and (0, 4).
    EXPECT_FALSE(matrix.Collides(4, 0));
    EXPECT_FALSE(matrix.Collides(0, 4));
    EXPECT_FALSE(matrix.Collides(12, 4));
    EXPECT_FALSE(matrix.Collides(31, 31));
    // Only listed pairs change: Water still meets itself, and 0 still meets 12 although both
    // appear in Water's list.
    EXPECT_TRUE(matrix.Collides(4, 4));
    EXPECT_TRUE(matrix.Collides(0, 12));
    // A bad entry is reported with its path and index, and the entries before it in the list still
    // count.
    EXPECT_TRUE(log.Contains(LogType::Error, "project.json: collisionMatrix.Water[2]: unknown layer"));
    EXPECT_TRUE(log.Contains(LogType::Error, "project.json: collisionMatrix.Bad: unknown layer"));

    Ground()->gameObject()->SetLayer(8);
    Rigidbody* ghost = Body(Box("Ghost", Vector3(0, 1, 0)));
    ghost->gameObject()->SetLayer(9);
    Rigidbody* solid = Body(Box("Solid", Vector3(5, 1, 0)));
    solid->gameObject()->SetLayer(13);  // Character stands on Terrain
    Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8), since the order of the two layers must not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Step(50);
    EXPECT_LT(ghost->transform()->position().y, -1);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);

    // Ignoring a pair already touching separates them.
    Physics::IgnoreLayerCollision(8, 13);
    // The crate was at rest on the ground, so this shows that a contact already made is dropped as
    // well, not just new ones prevented.
    Step(30);
    EXPECT_LT(solid->transform()->position().y, 0);
    Physics::IgnoreLayerCollision(8, 13, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 13));

    LogCapture errors;
    // Layer 40 is out of range and must be reported as an error. The fresh capture keeps the two
    // errors from the settings above out of the count.
    Physics::IgnoreLayerCollision(40, 1);
    EXPECT_EQ(errors.Count(LogType::Error), 1);
}

TEST_F(PhysicsContacts, MaterialsSetBounceAndFriction) {
    PhysicMaterial bouncy;
    bouncy.bounciness = 1;
    // Maximum makes the ball's bounciness of 1 win over whatever the ground has.
    bouncy.bounceCombine = PhysicMaterialCombine::Maximum;
    Ground();
    SphereCollider* ball = Sphere("Ball", Vector3(0, 3, 0));
    ball->SetSharedMaterial(bouncy);
    Body(ball);
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        Step(1);
        const float y = ball->transform()->position().y;
        if (y < 0.6f) landed = true;
        // Heights count only after the first landing; otherwise the start at y = 3 would pass the
        // check without any bounce. The ball's radius is 0.5, so y < 0.6 means it is at the
        // ground.
        if (landed) highest = std::max(highest, y);
    }
    EXPECT_GT(highest, 2.0f);

    // On ice a pushed crate slides on; with grip it stops.
    PhysicMaterial ice;
    ice.dynamicFriction = ice.staticFriction = 0;
    // Minimum lets the zero friction of the ice win over the ground's. The gripper keeps its
    // default material, so it brakes.
    ice.frictionCombine = PhysicMaterialCombine::Minimum;
    BoxCollider* slider = Box("Slider", Vector3(20, 0.5f, 0));
    slider->SetSharedMaterial(ice);
    BoxCollider* gripper = Box("Gripper", Vector3(20, 0.5f, 10));
    Body(slider)->SetVelocity(Vector3(5, 0, 0));
    Body(gripper)->SetVelocity(Vector3(5, 0, 0));
    Step(50);
    EXPECT_GT(slider->attachedRigidbody()->velocity().x, 4.5f);
    EXPECT_LT(gripper->attachedRigidbody()->velocity().x, 0.5f);
}

TEST_F(PhysicsContacts, InjectedMessagesReachTheReceivers) {
    GameObject* car = Place("Car", Vector3::zero);
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* carLog = car->AddComponent<ContactLog>();
    GameObject* door = GameObject::Create("Door", car->transform());
    auto* doorBox = door->AddComponent<BoxCollider>();
    auto* doorLog = door->AddComponent<ContactLog>();
    // Kept 50 units away and never stepped, so the logs can hold only what is injected below.
    BoxCollider* other = Box("Other", Vector3(0, 0, 50));

    ContactPoint point;
    point.normal = Vector3::up;
    point.thisCollider = doorBox;
    point.otherCollider = other;
    Collision hit;
    hit.collider = other;
    hit.gameObject = other->gameObject();
    hit.transform = other->transform();
    hit.relativeVelocity = Vector3(0, 3, 0);
    hit.contactCount = 1;
    // The span only points at the local point, which has to stay alive until SendCollision
    // returns. The count is a separate field and is set by hand to match.
    hit.contacts = std::span<const ContactPoint>(&point, 1);
    physics_testing::SendCollision(*doorBox, physics_testing::Phase::Enter, hit);
    physics_testing::SendTrigger(*doorBox, physics_testing::Phase::Stay, other);
    ASSERT_EQ(doorLog->entries.size(), 2u);
    // The messages go to the door's collider, yet the car logs both as well, because it holds the
    // body the door belongs to.
    ASSERT_EQ(carLog->entries.size(), 2u);
    EXPECT_EQ(doorLog->entries[0].what, "CollisionEnter");
    EXPECT_NEAR(doorLog->entries[0].collision.relativeVelocity.y, 3, 1e-6f);
    EXPECT_EQ(doorLog->entries[0].contacts.size(), 1u);
    EXPECT_EQ(carLog->entries[1].what, "TriggerStay");
    EXPECT_EQ(carLog->entries[1].other, "Other");
}

}  // namespace
}  // namespace engine::testing
