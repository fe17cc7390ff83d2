// Small scenes for the physics tests: shapes placed in code, and a recorder of contact messages.
#pragma once

#include "engine_test_support.h"
#include "platform/physics.h"

#include <string>
#include <vector>

namespace engine::testing {

// Each shape helper goes through Place, so it makes a new GameObject and returns the collider just
// added to it. A shape has no Rigidbody until Body is called on its collider.
class PhysicsTest : public EngineTest {
protected:
    // The pose is set before the helpers add a component, so no collider is attached while its
    // object still stands at the default pose.
    GameObject* Place(const std::string& name, Vector3 position, Quaternion rotation = Quaternion::identity) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPositionAndRotation(position, rotation);
        return object;
    }
    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one) {
        auto* box = Place(name, position)->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    SphereCollider* Sphere(const std::string& name, Vector3 position, float radius = 0.5f) {
        auto* sphere = Place(name, position)->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        return sphere;
    }
    CapsuleCollider* Capsule(const std::string& name, Vector3 position, float radius, float height, int direction = 1) {
        auto* capsule = Place(name, position)->AddComponent<CapsuleCollider>();
        capsule->SetRadius(radius);
        capsule->SetHeight(height);
        capsule->SetDirection(direction);
        return capsule;
    }
    // A unit cube as a triangle surface, faces outwards.
    static std::shared_ptr<const CollisionMesh> CubeMesh() {
        // Vertices 0 to 3 are the corners at z -0.5 and vertex i + 4 is the same corner at z 0.5.
        // The winding decides which way a face points: for 0, 3, 2 the edges (0, 1, 0) and (1, 1,
        // 0) have the cross product (0, 0, -1), which leads out of the cube.
        auto mesh = std::make_shared<CollisionMesh>();
        mesh->vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                          {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
        // Clockwise seen from outside.
        mesh->triangles = {0, 3, 2, 0, 2, 1,  4, 5, 6, 4, 6, 7,  0, 1, 5, 0, 5, 4,
                           3, 7, 6, 3, 6, 2,  0, 4, 7, 0, 7, 3,  1, 2, 6, 1, 6, 5};
        return mesh;
    }
    MeshCollider* Mesh(const std::string& name, Vector3 position, bool convex) {
        auto* mesh = Place(name, position)->AddComponent<MeshCollider>();
        // The convex flag is set first, so it is already in place when the mesh is assigned.
        mesh->SetConvex(convex);
        mesh->SetSharedMesh(CubeMesh());
        return mesh;
    }
    Rigidbody* Body(Component* collider, float mass = 1) {
        auto* body = collider->gameObject()->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }
    // Centre -0.5 and height 1 put the top face at y 0, so heights in the tests read directly as
    // heights above ground. It reaches 100 from the origin along X and Z.
    BoxCollider* Ground() { return Box("Ground", Vector3(0, -0.5f, 0), Vector3(200, 1, 200)); }
};

// Every contact and trigger message its object receives, in order.
class ContactLog : public Behaviour {
public:
    struct Entry {
        std::string what;
        std::string other;
        Collision collision;
        std::vector<ContactPoint> contacts;
    };

    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(Collider* other) override { entries.push_back({"TriggerEnter", other->name(), {}, {}}); }
    void OnTriggerStay(Collider* other) override { entries.push_back({"TriggerStay", other->name(), {}, {}}); }
    void OnTriggerExit(Collider* other) override { entries.push_back({"TriggerExit", other->name(), {}, {}}); }

    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries) n += e.what == what;
        return n;
    }
    // The pointer leads into entries, so a later message may invalidate it when the vector grows.
    // It is null when no such message came.
    const Entry* First(const std::string& what) const {
        for (const Entry& e : entries) {
            if (e.what == what) return &e;
        }
        return nullptr;
    }

    std::vector<Entry> entries;

private:
    // The points are copied into the entry's own vector and the collision's own list is then
    // emptied, so read them from contacts and not from collision.contacts.
    void Note(const char* what, const Collision& c) {
        Entry e{what, c.collider->name(), c, {c.contacts.begin(), c.contacts.end()}};
        e.collision.contacts = {};
        entries.push_back(std::move(e));
    }
};

}  // namespace engine::testing
