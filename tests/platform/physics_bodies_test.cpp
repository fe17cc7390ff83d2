/*
 * Drives rigid bodies through forces, settings, moves and removal, and compares the outcome with
 * numbers worked out by hand for steps of 0.02 s. Step runs whole frames, while Physics::Simulate
 * runs a single physics step where a test needs to see exactly one. Forces are stored until a step
 * uses them up, but velocities, positions and settings written directly can be read back at once.
 * Gravity acts unless a test turns it off, which most do to leave the tested effect alone in the
 * velocity.
 */
#include "physics_test_support.h"
#include "platform/json.h"

namespace engine::testing {
namespace {

class PhysicsBodies : public PhysicsTest {};

// The crate is 1 high, so it rests with its centre at 0.5. Falling 4.5 takes just under 1 s of the
// first 2 s, and the next 3 s let it settle and fall asleep.
TEST_F(PhysicsBodies, FallingBodyLandsAndComesToRest) {
    Ground();
    BoxCollider* box = Box("Crate", Vector3(0, 5, 0));
    Rigidbody* body = Body(box, 10);
    Step(100);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
    Step(150);
    EXPECT_LT(body->velocity().magnitude(), 0.01f);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box->transform()->position().x, 0, 0.01f);
}

TEST_F(PhysicsBodies, GravityAndUseGravity) {
    Rigidbody* falling = Body(Sphere("Falling", Vector3(0, 100, 0)));
    Rigidbody* floating = Body(Sphere("Floating", Vector3(5, 100, 0)));
    floating->SetUseGravity(false);
    // 50 steps are 1 s, so the speed equals gravity. One more step at -20 adds 20 × 0.02 = 0.4.
    Step(50);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(floating->velocity().y, 0, 1e-6f);
    Physics::SetGravity(Vector3(0, -20, 0));
    EXPECT_NEAR(Physics::gravity().y, -20, 1e-6f);
    Step(1);
    EXPECT_NEAR(falling->velocity().y, -9.81f - 0.4f, 0.01f);
}

// A body held up without gravity falls as soon as gravity is back, asleep or not, and writing
// settings that did not change leaves it resting.
TEST_F(PhysicsBodies, GravityBackOnWakesAHeldBodyAndUnchangedSettingsChangeNothing) {
    Rigidbody* held = Body(Sphere("Held", Vector3(0, 10, 0)));
    held->SetUseGravity(false);
    // Four seconds without gravity or motion put the body to sleep, which the rest of the test
    // builds on.
    Step(200);
    ASSERT_TRUE(held->IsSleeping());
    // Each setter gets the value it already has, with a step after each round, so a needless wake
    // would show in IsSleeping.
    for (int i = 0; i < 5; ++i) {
        held->SetConstraints(held->constraints());
        held->SetDrag(held->drag());
        held->SetUseGravity(false);
        Step(1);
    }
    EXPECT_TRUE(held->IsSleeping());
    held->SetUseGravity(true);
    Step(10);
    // Ten steps are 0.2 s, which gives -1.962. A body that had slept on would still be at 0.
    EXPECT_NEAR(held->velocity().y, -9.81f * 0.2f, 0.01f);
}

// Force and Acceleration act over one step; Impulse and VelocityChange at once, when it begins.
TEST_F(PhysicsBodies, ForceModesChangeVelocityAsPinned) {
    struct Case {
        ForceMode mode;
        float expected;  // Δv for 10 units on a 2 kg body
    };
    const Case cases[] = {
        {ForceMode::Force, 10 / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10 * 0.02f},
        {ForceMode::Impulse, 10 / 2.0f},
        {ForceMode::VelocityChange, 10},
    };
    // For 10 units on 2 kg the four modes give 0.1, 0.2, 5 and 10: Force and Impulse divide by the
    // mass, Force and Acceleration multiply by the step.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* body = Body(Sphere("Ball", Vector3(0, 10, 0)), 2);
        body->SetUseGravity(false);
        body->AddForce(Vector3(10, 0, 0), c.mode);
        EXPECT_NEAR(body->velocity().x, 0, 1e-6f);  // nothing until the step
        Physics::Simulate(0.02f);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
        Physics::Simulate(0.02f);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);  // used up by the first step
        // The next case puts its ball in the same place, so this one must be gone at once. No
        // frame runs here that could carry out a delayed Destroy.
        DestroyImmediate(body->gameObject());
    }
}

TEST_F(PhysicsBodies, ForcesFromUpdateApplyToTheFirstStepOfAFrame) {
    Rigidbody* body = Body(Sphere("Ball", Vector3(0, 10, 0)), 1);
    body->SetUseGravity(false);
    body->AddForce(Vector3(50, 0, 0));
    Step(1, 0.04);  // two physics steps
    // 50 N on 1 kg over one step of 0.02 s gives 1. Had the force acted in both steps of the
    // frame, it would be 2.
    EXPECT_NEAR(body->velocity().x, 1, 1e-4f);
}

TEST_F(PhysicsBodies, PinnedKickAndSlamNumbers) {
    // A 1000 kg body kicked with 2 × 14000 N·s gains 28 m/s.
    Rigidbody* kicked = Body(Box("Kicked", Vector3(0, 10, 0)), 1000);
    kicked->SetUseGravity(false);
    kicked->AddForce(Vector3(0, 0, 14000 * 2), ForceMode::Impulse);
    Rigidbody* slammed = Body(Box("Slammed", Vector3(10, 10, 0)), 80);
    slammed->SetUseGravity(false);
    // VelocityChange leaves the mass out, so the 80 kg have no part in the expected speeds.
    slammed->AddForce(Vector3(70, 25, 0), ForceMode::VelocityChange);
    Physics::Simulate(0.02f);
    EXPECT_NEAR(kicked->velocity().z, 28, 1e-3f);
    EXPECT_NEAR(slammed->velocity().x, 70, 1e-3f);
    EXPECT_NEAR(slammed->velocity().y, 25, 1e-3f);
}

TEST_F(PhysicsBodies, InertiaFromTheBoundsAndTorqueThroughIt) {
    BoxCollider* box = Box("Car", Vector3(0, 10, 0), Vector3(2, 1.5f, 4));
    Rigidbody* body = Body(box, 996);
    // A solid box has m / 12 × the sum of the squares of the other two sides. Here 996 / 12 = 83,
    // so x is 83 × (1.5² + 4²) = 1514.75, y is 83 × 20 and z is 83 × 6.25.
    const Vector3 inertia = body->inertiaTensor();
    EXPECT_NEAR(inertia.x, 1514.75f, 0.05f);
    EXPECT_NEAR(inertia.y, 1660, 0.05f);
    EXPECT_NEAR(inertia.z, 518.75f, 0.05f);

    body->SetUseGravity(false);
    // Without angular drag the spin of 1 from the first torque is kept whole, so the second torque
    // can be checked as 1 + 2 = 3.
    body->SetAngularDrag(0);
    // An angular impulse is divided by the inertia about its axis: 1660 / 1660 = 1 rad/s.
    body->AddTorque(Vector3(0, 1660, 0), ForceMode::Impulse);
    Physics::Simulate(0.02f);
    EXPECT_NEAR(body->angularVelocity().y, 1, 1e-3f);
    body->AddTorque(Vector3(0, 2, 0), ForceMode::VelocityChange);
    Physics::Simulate(0.02f);
    EXPECT_NEAR(body->angularVelocity().y, 3, 1e-3f);

    body->SetInertiaTensor(Vector3(1, 2, 3));
    EXPECT_TRUE(body->inertiaTensor() == Vector3(1, 2, 3));
    // A tensor set by hand stays until this call, which goes back to the one worked out from the
    // box.
    body->ResetInertiaTensor();
    EXPECT_NEAR(body->inertiaTensor().y, 1660, 0.05f);
}

TEST_F(PhysicsBodies, ForceAtAPointSpinsTheBody) {
    Rigidbody* body = Body(Sphere("Ball", Vector3(0, 10, 0), 1), 1);
    body->SetUseGravity(false);
    // The point is 1 to the right of the centre. The whole push still goes into the linear
    // velocity, and the spin comes on top of it.
    body->AddForceAtPosition(Vector3(0, 0, 1), Vector3(1, 10, 0), ForceMode::VelocityChange);
    Physics::Simulate(0.02f);
    EXPECT_NEAR(body->velocity().z, 1, 1e-3f);
    // Left-handed: a push forward at the right side turns the body to the left, about -Y.
    EXPECT_LT(body->angularVelocity().y, -0.1f);
}

TEST_F(PhysicsBodies, MaxAngularVelocityCapsSpin) {
    Rigidbody* body = Body(Sphere("Ball", Vector3(0, 10, 0)), 1);
    body->SetUseGravity(false);
    EXPECT_NEAR(body->maxAngularVelocity(), 7, 1e-6f);
    // A spin set directly is cut to the limit at once, while one from a torque is cut in the steps
    // that apply it. The cap shortens the vector, so it holds for the total spin and not per axis.
    body->SetAngularVelocity(Vector3(0, 100, 0));
    EXPECT_NEAR(body->angularVelocity().magnitude(), 7, 1e-3f);
    body->AddTorque(Vector3(0, 100, 0), ForceMode::VelocityChange);
    Physics::Simulate(0.02f);
    Physics::Simulate(0.02f);
    EXPECT_LE(body->angularVelocity().magnitude(), 7.01f);
}

TEST_F(PhysicsBodies, ConstraintsFreezeAxes) {
    Rigidbody* body = Body(Box("Crate", Vector3(0, 10, 0)), 1);
    body->SetConstraints(FreezePositionY | FreezeRotation);
    // The push is off-centre and partly upward, so without the constraints it would lift and turn
    // the crate. Only x is free: 5 m/s for 0.2 s moves it about 1. The frozen y also holds it
    // against gravity.
    body->AddForceAtPosition(Vector3(5, 5, 0), Vector3(0, 10.5f, 0.5f), ForceMode::VelocityChange);
    Step(10);
    EXPECT_NEAR(body->transform()->position().y, 10, 1e-4f);
    EXPECT_GT(body->transform()->position().x, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(body->transform()->rotation(), Quaternion::identity), 0, 0.01f);
}

TEST_F(PhysicsBodies, DragSlowsAsConfigured) {
    Rigidbody* body = Body(Sphere("Ball", Vector3(0, 10, 0)), 1);
    body->SetUseGravity(false);
    body->SetDrag(1);
    body->SetVelocity(Vector3(10, 0, 0));
    Physics::Simulate(0.02f);
    // One step takes off drag × step = 2 %, leaving 9.8.
    EXPECT_NEAR(body->velocity().x, 10 * (1 - 0.02f), 0.01f);
}

TEST_F(PhysicsBodies, KinematicBodiesFollowTransformsAndMoves) {
    Rigidbody* body = Body(Box("Lift", Vector3(0, 0, 0)), 1);
    body->SetIsKinematic(true);
    Step(10);
    EXPECT_NEAR(body->transform()->position().y, 0, 1e-6f);
    // A transform written directly reaches the physics world before the next query, without a
    // step. MovePosition and MoveRotation are requests that the next step carries out.
    body->transform()->SetPosition(Vector3(0, 3, 0));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 3, 0), 0.1f));
    body->MovePosition(Vector3(0, 4, 0));
    body->MoveRotation(Quaternion::Euler(0, 90, 0));
    Step(1);
    EXPECT_NEAR(body->transform()->position().y, 4, 1e-4f);
    EXPECT_NEAR(body->transform()->eulerAngles().y, 90, 0.01f);
}

TEST_F(PhysicsBodies, AKinematicBodyMadeDynamicAgainFalls) {
    Rigidbody* body = Body(Sphere("Ball", Vector3(0, 10, 0)), 1);
    body->SetIsKinematic(true);
    Step(5);
    body->SetIsKinematic(false);
    Step(25);
    // Half a second of falling gives about -4.9 m/s and 1.2 of height, so the body must have
    // started falling right after the switch.
    EXPECT_LT(body->transform()->position().y, 9);
    EXPECT_LT(body->velocity().y, -3);
}

TEST_F(PhysicsBodies, KinematicPlatformCarriesAndPushesDynamicBodies) {
    Rigidbody* pusher = Body(Box("Pusher", Vector3(-2, 0.5f, 0)), 1);
    pusher->SetIsKinematic(true);
    pusher->SetUseGravity(false);
    Ground();
    Rigidbody* crate = Body(Box("Crate", Vector3(0, 0.5f, 0)), 1);
    for (int i = 0; i < 50; ++i) {
        // The target moves on by 0.05 per step, so it has to be set anew each time. The pusher's
        // front reaches the crate after 20 steps and ends at x = 1, well past where the crate
        // stood.
        pusher->MovePosition(Vector3(-2 + 0.05f * static_cast<float>(i + 1), 0.5f, 0));
        Step(1);
    }
    EXPECT_GT(crate->transform()->position().x, 0.3f);
}

TEST_F(PhysicsBodies, TeleportAndSleep) {
    Rigidbody* body = Body(Sphere("Ball", Vector3(0, 10, 0)), 1);
    body->SetUseGravity(false);
    body->SetPosition(Vector3(5, 5, 5));
    // The body and the queries know the new place at once. The transform is compared after a step.
    EXPECT_TRUE(body->position() == Vector3(5, 5, 5));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(5, 5, 5), 0.1f));
    Step(1);
    EXPECT_TRUE(body->transform()->position() == Vector3(5, 5, 5));

    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    body->SetVelocity(Vector3(1, 0, 0));  // setting a velocity wakes it
    EXPECT_FALSE(body->IsSleeping());
    Step(1);
    // One step at 1 m/s moves the ball by 0.02, which is enough to show that it really woke.
    EXPECT_GT(body->transform()->position().x, 5);
}

TEST_F(PhysicsBodies, ExplosionPushesAwayAndFallsOff) {
    Rigidbody* near = Body(Sphere("Near", Vector3(2, 0, 0)), 1);
    Rigidbody* far = Body(Sphere("Far", Vector3(-20, 0, 0)), 1);
    near->SetUseGravity(false);
    far->SetUseGravity(false);
    near->AddExplosionForce(10, Vector3::zero, 6, 0, ForceMode::VelocityChange);
    // At 20 away the ball is outside the radius of 6, so it gets nothing at all rather than a
    // small or negative push.
    far->AddExplosionForce(10, Vector3::zero, 6, 0, ForceMode::VelocityChange);
    Physics::Simulate(0.02f);
    // The nearest point of the ball's bounds is 1.5 m out: 10 × (1 − 1.5 / 6).
    EXPECT_NEAR(near->velocity().x, 7.5f, 0.01f);
    EXPECT_TRUE(far->velocity() == Vector3::zero);
}

TEST_F(PhysicsBodies, CollidersBelowJoinTheBodyAndLeaveWithIt) {
    GameObject* root = Place("Root", Vector3(0, 10, 0));
    GameObject* child = GameObject::Create("Child", root->transform());
    child->transform()->SetLocalPosition(Vector3(2, 0, 0));
    auto* box = child->AddComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // Adding a body claims the colliders already below it in the hierarchy, and its centre of mass
    // follows them: the only box sits 2 to the side.
    auto* body = root->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), body);
    EXPECT_NEAR(body->centerOfMass().x, 2, 1e-4f);
    Step(10);
    EXPECT_LT(child->transform()->position().y, 10);
    // Removing the body hands the collider back as a static one: it stops where it has fallen to,
    // and stays in the world for queries.
    DestroyImmediate(body);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    const float y = child->transform()->position().y;
    Step(10);
    EXPECT_NEAR(child->transform()->position().y, y, 1e-6f);
    EXPECT_TRUE(Physics::CheckSphere(child->transform()->position(), 0.1f));
}

TEST_F(PhysicsBodies, AddedAtRunTimeAndDestroyed) {
    Ground();
    GameObject* object = Place("Prop", Vector3(0, 3, 0));
    object->AddComponent<BoxCollider>();
    auto* body = object->AddComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    Step(5);
    EXPECT_LT(object->transform()->position().y, 3);
    Destroy(body);
    Step(1);
    EXPECT_EQ(object->GetComponent<Rigidbody>(), nullptr);
    // Read only after the step that carries out the Destroy, since until then the body may still
    // be falling.
    const float y = object->transform()->position().y;
    Step(5);
    EXPECT_NEAR(object->transform()->position().y, y, 1e-6f);
}

TEST_F(PhysicsBodies, SceneFilesSetBodiesAndColliders) {
    // The collider is listed before the body and must still end up attached to it. The constraints
    // are given as a plain number, and 112 is the value of FreezeRotation.
    Json description = ParseJson(R"({"name": "Crate", "components": [
        {"type": "BoxCollider", "size": [2, 1, 3], "center": [0, 0.5, 0], "isTrigger": false},
        {"type": "Rigidbody", "mass": 12, "drag": 0.5, "useGravity": false, "isKinematic": true, "constraints": 112}]})",
                                 "test");
    GameObject* copy = Instantiate(Runtime::Current().CreateTemplate(description, "test"));
    auto* box = copy->GetComponent<BoxCollider>();
    auto* body = copy->GetComponent<Rigidbody>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(box->size() == Vector3(2, 1, 3));
    EXPECT_TRUE(box->center() == Vector3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(body->mass(), 12);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->constraints(), FreezeRotation);
    EXPECT_EQ(box->attachedRigidbody(), body);
    // The centre is raised by 0.5 and half the height is 0.5, so the top is at 1.
    EXPECT_NEAR(box->bounds().max().y, 1, 1e-4f);
}

TEST_F(PhysicsBodies, MeshUnderADynamicBodyMustBeConvex) {
    LogCapture log;
    GameObject* object = Place("Rock", Vector3(0, 5, 0));
    object->AddComponent<Rigidbody>();
    auto* mesh = object->AddComponent<MeshCollider>();
    mesh->SetSharedMesh(CubeMesh());
    // The refusal is one logged error and a collider that is missing from the world, not an
    // exception. The mesh is kept, so SetConvex alone brings the collider in.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 5, 0), 0.1f));
    mesh->SetConvex(true);
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 5, 0), 0.1f));

    auto bad = std::make_shared<CollisionMesh>();
    bad->vertices = {Vector3::zero};
    // Index 1 is past the only vertex. The setter logs a second error and keeps the cube with its
    // 8 vertices.
    bad->triangles = {0, 0, 1};
    mesh->SetSharedMesh(bad);
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_EQ(mesh->sharedMesh()->vertices.size(), 8u);
}

}  // namespace
}  // namespace engine::testing
