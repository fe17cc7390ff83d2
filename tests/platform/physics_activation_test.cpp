// Objects switched on and off, as the city's sectors do: after the first time, and for the static
// objects of a loaded scene even the first time, switching allocates nothing.
#include "physics_test_support.h"
#include "platform/allocations.h"

#include <cstdint>
#include <vector>

namespace engine::testing {
namespace {

// Allocations of one call.
template <class F>
std::uint64_t AllocationsOf(F&& f) {
    const std::uint64_t before = AllocationCount();
    f();
    return AllocationCount() - before;
}

// Counts its messages without a record that would allocate.
class ContactCounter : public Behaviour {
public:
    void OnCollisionEnter(const Collision&) override { ++collisions; }
    void OnTriggerEnter(Collider*) override { ++triggers; }
    int collisions = 0;
    int triggers = 0;
};

class PhysicsActivation : public PhysicsTest {
protected:
    // Off, a few steps, on, a few steps: the ball rolls into the trigger and out of it again.
    void Cycle(const std::vector<GameObject*>& objects) {
        for (GameObject* object : objects) object->SetActive(false);
        Step(3);
        for (GameObject* object : objects) object->SetActive(true);
        Step(30);
    }
};

TEST_F(PhysicsActivation, SwitchingObjectsOnAgainAllocatesNothing) {
    Ground();
    std::vector<GameObject*> objects;
    std::vector<ContactCounter*> counters;
    for (int i = 0; i < 8; ++i) {
        const float x = static_cast<float>(i) * 3;
        objects.push_back(Box("Wall", Vector3(x, 1, 4), Vector3(1, 2, 1))->gameObject());
        objects.push_back(Capsule("Post", Vector3(x, 1, -4), 0.3f, 2)->gameObject());
        BoxCollider* zone = Box("Zone", Vector3(x, 0.5f, 0), Vector3(1, 1, 1));
        zone->SetIsTrigger(true);
        objects.push_back(zone->gameObject());
        SphereCollider* ball = Sphere("Ball", Vector3(x, 0.5f, 0));
        Rigidbody* body = Body(ball);
        body->AddForce(Vector3(0, 0, 1), ForceMode::VelocityChange);
        counters.push_back(ball->gameObject()->AddComponent<ContactCounter>());
        objects.push_back(ball->gameObject());
    }
    Step();
    Cycle(objects);  // the first time sizes what switching needs
    for (int round = 0; round < 2; ++round) EXPECT_EQ(AllocationsOf([&] { Cycle(objects); }), 0u) << "round " << round;
    // Each time on, the ball meets the ground and its trigger anew.
    for (const ContactCounter* counter : counters) {
        EXPECT_GE(counter->collisions, 4);
        EXPECT_GE(counter->triggers, 4);
    }
}

// Pooled cars: taken (switched on, parked on their box), driven off (the wheels switched on),
// parked again and put back, each round by a different pair of cars; the wheels still carry
// the cars after their bodies were made anew.
TEST_F(PhysicsActivation, PooledCarsSwitchTheirWheelsWithoutAllocating) {
    Ground();
    struct Car {
        GameObject* root;
        GameObject* wheels;
    };
    std::vector<Car> cars;
    for (int i = 0; i < 3; ++i) {
        GameObject* root = Place("Car", Vector3(static_cast<float>(i) * 6, 1, 0));
        root->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 0.8f, 4));
        root->AddComponent<Rigidbody>()->SetMass(1500);
        GameObject* wheels = GameObject::Create("Wheels", root->transform());
        for (const Vector3& corner : {Vector3(-0.9f, -0.3f, 1.4f), Vector3(0.9f, -0.3f, 1.4f), Vector3(-0.9f, -0.3f, -1.4f),
                                      Vector3(0.9f, -0.3f, -1.4f)}) {
            GameObject* w = GameObject::Create("Wheel", wheels->transform());
            w->transform()->SetLocalPosition(corner);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->SetRadius(0.35f);
            wheel->SetSuspensionDistance(0.3f);
        }
        wheels->SetActive(false);
        root->SetActive(false);
        cars.push_back({root, wheels});
    }
    auto use = [&](int round) {
        for (int i = 0; i < 2; ++i) {
            const Car& car = cars[static_cast<std::size_t>((round + i) % 3)];
            car.root->SetActive(true);
            car.wheels->SetActive(true);
        }
        Step(50);
        for (const Car& car : cars) {
            if (car.wheels->activeInHierarchy()) {
                EXPECT_TRUE(car.wheels->GetComponentInChildren<WheelCollider>()->isGrounded());
            }
            car.wheels->SetActive(false);
            car.root->SetActive(false);
        }
    };
    for (int round = 0; round < 3; ++round) use(round);  // every car once, to size what switching needs
    for (int round = 0; round < 3; ++round) EXPECT_EQ(AllocationsOf([&] { use(round); }), 0u) << "round " << round;
}

class SceneActivation : public EngineTest {
protected:
    SceneActivation() : EngineTest(FixtureContent()) {}
};

// The city's stashed objects: static colliders and triggers, off in the scene file.
TEST_F(SceneActivation, StaticObjectsOfALoadedSceneSwitchOnForTheFirstTimeWithoutAllocating) {
    SceneManager::LoadScene("Stashed");
    Step();
    const Transform* block = GameObject::Find("Block")->transform();
    ASSERT_EQ(block->childCount(), 4);
    std::vector<GameObject*> objects;
    for (int i = 0; i < block->childCount(); ++i) objects.push_back(block->GetChild(i)->gameObject());
    for (GameObject* object : objects) ASSERT_FALSE(object->activeSelf());
    Step(10);

    EXPECT_EQ(AllocationsOf([&] {
                  for (GameObject* object : objects) object->SetActive(true);
                  Step(10);
              }),
              0u);
    // In the world, each where the scene put it.
    const struct {
        Vector3 from;
        const char* name;
    } rays[] = {{{10, 1, 0}, "Wall"}, {{-10, 1, 0}, "Post"}, {{10, 3, -5}, "Lamp"}, {{10, 1, 15}, "Zone"}};
    for (const auto& ray : rays) {
        RaycastHit hit;
        const Vector3 toward = Vector3(-ray.from.x, 0, 0).normalized();
        ASSERT_TRUE(Physics::Raycast(ray.from, toward, hit, 20)) << ray.name;
        EXPECT_EQ(hit.collider->name(), ray.name);
    }
}

}  // namespace
}  // namespace engine::testing
