/*
 * Runs car and joint scenes through set numbers of physics steps and checks where the bodies end
 * up, mostly within tolerances. The car tests share a fixture that builds ground, body and four
 * wheels, and a helper that writes the wheel inputs before each step. The joint tests build their
 * bodies themselves and attach joints to them or to the world. Later phases of a test start from
 * the state the earlier ones left, so the order of the calls matters.
 */
#include "physics_test_support.h"

#include <cmath>

namespace engine::testing {
namespace {

// The position of a wheel in the wheels vector is its role: 0 and 1 are the front pair, 2 and 3
// the rear pair, left before right. SetUp fills it in that order and Drive relies on it.
class PhysicsVehicles : public PhysicsTest {
protected:
    void SetUp() override {
        Ground();
        car = Place("Car", Vector3(0, 1.0f, 0));
        car->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 0.8f, 4));
        body = car->AddComponent<Rigidbody>();
        body->SetMass(1500);
        // A centre of mass 0.3 below the car's origin makes it harder to roll over, which matters
        // to the steering test, where the car must stay upright in a turn.
        body->SetCenterOfMass(Vector3(0, -0.3f, 0));
        const Vector3 corners[] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
        for (const Vector3& corner : corners) {
            GameObject* w = GameObject::Create("Wheel", car->transform());
            w->transform()->SetLocalPosition(corner);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->SetRadius(0.35f);
            wheel->SetSuspensionDistance(0.3f);
            wheels.push_back(wheel);
        }
    }
    // The rear wheels drive, the front wheels steer and all of them brake. All three inputs are
    // written again before each step, so a call fully replaces the inputs of the call before it;
    // zeros let the car roll freely.
    void Drive(float motor, float brake, float steer, int steps) {
        for (int i = 0; i < steps; ++i) {
            for (std::size_t w = 0; w < wheels.size(); ++w) {
                wheels[w]->SetMotorTorque(w >= 2 ? motor : 0);
                wheels[w]->SetBrakeTorque(brake);
                wheels[w]->SetSteerAngle(w < 2 ? steer : 0);
            }
            Step(1);
        }
    }
    float Speed() const { return body->velocity().magnitude(); }

    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST_F(PhysicsVehicles, ParkedCarSettlesOnItsWheels) {
    Drive(0, 1000, 0, 100);
    for (WheelCollider* wheel : wheels) {
        EXPECT_TRUE(wheel->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
        EXPECT_EQ(hit.collider->name(), "Ground");
        // An even share of the weight is 1500 * 9.81 / 4, about 3679 per wheel. The check asks for
        // 70 percent of that, about 2575, which leaves room for an uneven load.
        EXPECT_GT(hit.force, 1500 * 9.81f / 4 * 0.7f);
        Vector3 position;
        Quaternion rotation;
        wheel->GetWorldPose(position, rotation);
        // The ground's top is at y 0, so a wheel resting on it has its centre one radius up.
        EXPECT_NEAR(position.y, 0.35f, 0.05f);
    }
    EXPECT_LT(Speed(), 0.05f);
    EXPECT_GT(car->transform()->position().y, 0.4f);
    EXPECT_NEAR(Quaternion::Angle(car->transform()->rotation(), Quaternion::identity), 0, 1);
}

TEST_F(PhysicsVehicles, DrivesBrakesAndSteers) {
    // The car is first left to settle on its suspension, so the motor starts with the wheels on
    // the ground.
    Drive(0, 0, 0, 50);
    Drive(1500, 0, 0, 150);
    const float cruise = Speed();
    EXPECT_GT(cruise, 5);
    EXPECT_GT(body->velocity().z, 0.95f * cruise);  // forward is +Z
    for (WheelCollider* wheel : wheels) EXPECT_GT(wheel->rpm(), 0);
    // Wheel 0 is not driven, so it turns only because the car rolls. One turn covers 2 * pi *
    // 0.35, about 2.2 units, so a speed of 5 means about 136 turns a minute.
    EXPECT_NEAR(wheels[0]->rpm(), body->velocity().z / (2 * 3.14159f * 0.35f) * 60, 5);

    Drive(0, 3000, 0, 150);
    EXPECT_LT(Speed(), 0.2f);
    const float stoppedAt = car->transform()->position().z;
    EXPECT_GT(stoppedAt, 5);

    // Positive steer turns right, towards +X.
    Drive(1500, 0, 25, 200);
    EXPECT_GT(car->transform()->position().x, 2);
    const float heading = car->transform()->eulerAngles().y;
    EXPECT_GT(heading, 20);
    EXPECT_LT(heading, 359);
    // The dot product is the cosine of the tilt, so a tolerance of 0.05 allows a lean of about 18
    // degrees.
    EXPECT_NEAR(Vector3::Dot(car->transform()->up(), Vector3::up), 1, 0.05f);
}

// On a ground kilometres wide the wheels stand where they do on a small one, and the car drives.
TEST_F(PhysicsVehicles, WheelsStandOnAVeryLargeGround) {
    // The small ground gives the reference height that the large one must match later.
    Drive(0, 1000, 0, 100);
    const float rideHeight = car->transform()->position().y;
    // The old ground has to be gone before the new one appears: both carry the same name, and the
    // check on the hit collider could not tell them apart.
    DestroyImmediate(GameObject::Find("Ground"));
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(2000, 1, 2000));
    // The small ground ended at 100 on each axis, so this place is carried only by the new one,
    // which reaches 1000.
    car->transform()->SetPosition(Vector3(400, 1.0f, 333));
    Drive(0, 1000, 0, 100);
    for (WheelCollider* wheel : wheels) {
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->name(), "Ground");
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    }
    EXPECT_NEAR(car->transform()->position().y, rideHeight, 0.01f);
    Drive(1500, 0, 0, 150);
    EXPECT_GT(Speed(), 5);
}

// A car left standing falls asleep; a wheel's torque wakes it.
TEST_F(PhysicsVehicles, ASleepingCarWakesWhenAWheelDrives) {
    Drive(0, 1000, 0, 100);
    body->Sleep();
    // Drive still writes torque, brake and steer to each wheel on these steps, so this also checks
    // that writing zeros does not wake the body.
    Drive(0, 0, 0, 10);
    EXPECT_TRUE(body->IsSleeping());
    Drive(1500, 0, 0, 50);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(Speed(), 1);
}

TEST_F(PhysicsVehicles, WheelsInTheAirAreNotGrounded) {
    car->transform()->SetPosition(Vector3(0, 30, 0));
    // One step is needed for the wheels to look for ground again from the new height.
    Step(1);
    for (WheelCollider* wheel : wheels) {
        EXPECT_FALSE(wheel->isGrounded());
        WheelHit hit;
        EXPECT_FALSE(wheel->GetGroundHit(hit));
    }
    wheels[0]->SetRadius(0.5f);
    EXPECT_FLOAT_EQ(wheels[0]->radius(), 0.5f);
}

class PhysicsJoints : public PhysicsTest {};

TEST_F(PhysicsJoints, HingeTurnsWithinItsLimits) {
    Rigidbody* door = Body(Box("Door", Vector3(0.5f, 1, 0), Vector3(1, 2, 0.1f)), 10);
    door->SetUseGravity(false);
    auto* hinge = door->gameObject()->AddComponent<HingeJoint>();
    // The door is 1 wide and centred at x 0.5, so the local anchor -0.5 puts the hinge on its
    // edge, at world x 0.
    hinge->SetAnchor(Vector3(-0.5f, 0, 0));
    hinge->SetAxis(Vector3::up);
    hinge->SetLimits({-30, 45});
    hinge->SetUseLimits(true);
    // With neither gravity nor angular drag, only the impulse, the hinge and its limits decide how
    // far the door swings.
    door->SetAngularDrag(0);
    // Gives the door one impulse, then follows it for 100 steps and returns the lowest and highest
    // angle seen. Both start at 0, so a swing that stays positive reports 0 as its lowest.
    auto swing = [&](float impulse) {
        door->AddTorque(Vector3(0, impulse, 0), ForceMode::Impulse);
        float lowest = 0, highest = 0;
        for (int i = 0; i < 100; ++i) {
            Step(1);
            lowest = std::min(lowest, hinge->angle());
            highest = std::max(highest, hinge->angle());
            // The hinge holds its anchor in place.
            EXPECT_NEAR(door->transform()->TransformPoint(Vector3(-0.5f, 0, 0)).x, 0, 0.02f);
        }
        return std::pair(lowest, highest);
    };
    // Turning positively about the axis raises the angle, up to the upper limit.
    EXPECT_NEAR(swing(50).second, 45, 3);
    // This swing starts where the first one left the door, so the impulse must first undo whatever
    // turn remains.
    EXPECT_NEAR(swing(-100).first, -30, 3);
}

TEST_F(PhysicsJoints, FixedAndSpringJointsHoldBodiesTogether) {
    Rigidbody* anchor = Body(Box("Anchor", Vector3(0, 10, 0)), 1);
    // A kinematic body is not moved by gravity or by the joint, so the welded box has something
    // fixed to hang on.
    anchor->SetIsKinematic(true);
    Rigidbody* welded = Body(Box("Welded", Vector3(1, 10, 0)), 1);
    welded->gameObject()->AddComponent<FixedJoint>()->SetConnectedBody(anchor);
    Rigidbody* hanging = Body(Sphere("Hanging", Vector3(5, 10, 0)), 1);
    auto* spring = hanging->gameObject()->AddComponent<SpringJoint>();
    // With mass 1 the sag is 9.81 / 200, about 0.049. That is more than the tolerance of 0.02, so
    // a joint that did not give at all would fail the check below.
    spring->SetSpring(200);
    spring->SetDamper(5);
    Step(200);
    EXPECT_NEAR(welded->transform()->position().x, 1, 0.02f);
    EXPECT_NEAR(welded->transform()->position().y, 10, 0.02f);
    // Hangs below its anchor by about m g / k.
    EXPECT_NEAR(hanging->transform()->position().y, 10 - 9.81f / 200, 0.02f);
    EXPECT_NEAR(hanging->transform()->position().x, 5, 0.02f);
}

TEST_F(PhysicsJoints, JointWaitsForItsBodies) {
    GameObject* arm = Place("Arm", Vector3(0, 10, 0));
    arm->AddComponent<BoxCollider>();
    auto* joint = arm->AddComponent<FixedJoint>();
    // The arm has a collider and a joint but no Rigidbody yet, so nothing may move it and the
    // tolerance can be tiny.
    Step(10);
    EXPECT_NEAR(arm->transform()->position().y, 10, 1e-6f);
    // The body arrives after the joint, which must take hold of it without being added again.
    arm->AddComponent<Rigidbody>();
    Step(50);
    EXPECT_NEAR(arm->transform()->position().y, 10, 0.02f);  // held to the world
    // Disabling the joint must let go of the body, which then falls under gravity.
    joint->SetEnabled(false);
    Step(50);
    EXPECT_LT(arm->transform()->position().y, 9);
}

// A ten-bone ragdoll dropped on the ground: it falls, stays together and calms down.
TEST_F(PhysicsJoints, RagdollFallsWithoutExploding) {
    Ground();
    // The parent is an index into the bones array, -1 for the root. A parent must stand before its
    // children, because its body is looked up while the list is still being built.
    struct Bone {
        const char* name;
        Vector3 position;
        Vector3 size;
        int parent;
        Vector3 anchor;  // in the bone's space, where it meets its parent
    };
    // The anchors are chosen to meet the parent's box or lie close to it. For ShinL it is 2.1 +
    // 0.25 = 2.35, which is the lower end of ThighL, 2.6 - 0.25.
    const Bone bones[] = {
        {"Pelvis", {0, 3, 0}, {0.4f, 0.3f, 0.2f}, -1, {}},
        {"Chest", {0, 3.45f, 0}, {0.45f, 0.5f, 0.25f}, 0, {0, -0.25f, 0}},
        {"Head", {0, 3.95f, 0}, {0.25f, 0.3f, 0.25f}, 1, {0, -0.15f, 0}},
        {"ArmL", {-0.45f, 3.55f, 0}, {0.4f, 0.12f, 0.12f}, 1, {0.2f, 0, 0}},
        {"ArmR", {0.45f, 3.55f, 0}, {0.4f, 0.12f, 0.12f}, 1, {-0.2f, 0, 0}},
        {"ForearmL", {-0.85f, 3.55f, 0}, {0.4f, 0.1f, 0.1f}, 3, {0.2f, 0, 0}},
        {"ForearmR", {0.85f, 3.55f, 0}, {0.4f, 0.1f, 0.1f}, 4, {-0.2f, 0, 0}},
        {"ThighL", {-0.12f, 2.6f, 0}, {0.15f, 0.5f, 0.15f}, 0, {0, 0.25f, 0}},
        {"ThighR", {0.12f, 2.6f, 0}, {0.15f, 0.5f, 0.15f}, 0, {0, 0.25f, 0}},
        {"ShinL", {-0.12f, 2.1f, 0}, {0.12f, 0.5f, 0.12f}, 7, {0, 0.25f, 0}},
    };
    std::vector<Rigidbody*> bodies;
    for (const Bone& bone : bones) {
        BoxCollider* box = Box(bone.name, bone.position, bone.size);
        Rigidbody* body = Body(box, 5);
        if (bone.parent >= 0) {
            auto* joint = box->gameObject()->AddComponent<CharacterJoint>();
            joint->SetAnchor(bone.anchor);
            // The anchor runs from the bone's centre to the joint, so its direction is the bone's
            // long axis for the limbs: (0.2, 0, 0) becomes (1, 0, 0). The root's zero anchor never
            // gets here.
            joint->SetAxis(bone.anchor.normalized());
            joint->SetConnectedBody(bodies[static_cast<std::size_t>(bone.parent)]);
        }
        bodies.push_back(body);
    }
    // A sideways push on the pelvis alone makes the joints drag the other bones along, so the fall
    // is not purely vertical.
    bodies[0]->AddForce(Vector3(2, 0, 1), ForceMode::VelocityChange);
    Step(250);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(bones[i].name);
        const Vector3 p = bodies[i]->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_GT(p.y, 0);
        EXPECT_LT(p.y, 1.0f);
        EXPECT_LT(bodies[i]->velocity().magnitude(), 0.5f);
        if (bones[i].parent >= 0) {
            // Each joint still holds: the anchor sits on its parent.
            const Vector3 anchor = bodies[i]->transform()->TransformPoint(bones[i].anchor);
            // An anchor inside the parent's bounds is its own closest point and gives distance 0,
            // so the check measures only how far it has come out of the box.
            const Bounds parent = bodies[static_cast<std::size_t>(bones[i].parent)]->GetComponent<BoxCollider>()->bounds();
            EXPECT_LT(Vector3::Distance(parent.ClosestPoint(anchor), anchor), 0.1f);
        }
    }
}

}  // namespace
}  // namespace engine::testing
