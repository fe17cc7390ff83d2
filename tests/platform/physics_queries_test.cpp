/*
 * Checks what the Physics queries report: rays, lines, sphere casts, overlaps and bounds. Tests
 * place shapes at round coordinates so that the expected distances follow from simple sums, then
 * query at once, without stepping the world. Queries must therefore see colliders as they stand at
 * the time of the call, including ones just created, moved or disabled. Tests that loop over cases
 * destroy their objects at the end of each round, because a leftover shape would be hit in the
 * next.
 */
#include "physics_test_support.h"

namespace engine::testing {
namespace {

using Q = QueryTriggerInteraction;

class PhysicsQueries : public PhysicsTest {};

// A ray down the X axis meets each kind of shape at its near face.
TEST_F(PhysicsQueries, RaycastHitsEachShapeKindAtItsSurface) {
    struct Case {
        const char* kind;
        float nearFace;
    };
    // Each shape is centred at x = 10 and reaches 0.5 towards the origin, so one near face of 9.5
    // fits them all. The capsule stands upright, so the ray meets its side at the radius.
    const Case cases[] = {{"box", 9.5f}, {"sphere", 9.5f}, {"capsule", 9.5f}, {"mesh", 9.5f}, {"convex", 9.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Collider* target = nullptr;
        // Copied into a string so that the comparisons below look at the text and not at the
        // pointers.
        const std::string kind = c.kind;
        if (kind == "box") target = Box("Target", Vector3(10, 0, 0));
        if (kind == "sphere") target = Sphere("Target", Vector3(10, 0, 0));
        if (kind == "capsule") target = Capsule("Target", Vector3(10, 0, 0), 0.5f, 3);
        if (kind == "mesh") target = Mesh("Target", Vector3(10, 0, 0), false);
        if (kind == "convex") target = Mesh("Target", Vector3(10, 0, 0), true);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::right, hit));
        EXPECT_EQ(hit.collider, target);
        EXPECT_NEAR(hit.distance, c.nearFace, 0.02f);
        EXPECT_NEAR(hit.point.x, c.nearFace, 0.02f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
        EXPECT_EQ(hit.transform, target->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
        // A length of 9.4 ends 0.1 short of the surface, so the limit has to be respected closely.
        EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::right, 9.4f));
        EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::left));
        DestroyImmediate(target->gameObject());
    }
}

// A ground box kilometres wide is met where it is, at any spot of it and turned: the iterative
// ray test grew its error with the box's size and missed a 2 km box altogether.
TEST_F(PhysicsQueries, RaycastMeetsAVeryLargeBoxExactly) {
    struct Case {
        float size;
        float turn;  // about the up axis, degrees
        Vector3 from;
        bool hits;
    };
    // The box reaches half its size from the centre: at 2000 wide, x = 990 is on it and x = 1010
    // is 10 past the edge. The spot (400, 333) lies about 520 from the centre, so it stays on the
    // box at any turn.
    const Case cases[] = {
        {2000, 0, {0, 0.1f, 0}, true},      {2000, 0, {0.9f, 0.1f, 1.4f}, true}, {2000, 0, {400, 0.1f, 333}, true},
        {2000, 0, {990, 0.1f, -990}, true}, {2000, 0, {1010, 0.1f, 0}, false},   {2000, 37, {400, 0.1f, 333}, true},
        {20000, 0, {5000, 0.1f, 7000}, true}, {20000, 37, {-3000, 0.1f, 1500}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size << " m turned " << c.turn << " from " << c.from.x << ", " << c.from.z);
        // The centre at -0.5 and a height of 1 put the top at y = 0. A ray from y = 0.1 must then
        // travel 0.1, well inside its length of 0.5.
        BoxCollider* ground = Box("Ground", Vector3(0, -0.5f, 0), Vector3(c.size, 1, c.size));
        ground->transform()->SetRotation(Quaternion::Euler(0, c.turn, 0));
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(c.from, Vector3::down, hit, 0.5f), c.hits);
        if (c.hits) {
            EXPECT_EQ(hit.collider, ground);
            // The tolerance stays at a tenth of a millimetre even for the 20 km box, so an error
            // that grows with size would show here.
            EXPECT_NEAR(hit.distance, 0.1f, 1e-4f);
            EXPECT_NEAR(hit.point.y, 0, 1e-4f);
            EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
        }
        DestroyImmediate(ground->gameObject());
    }
}

TEST_F(PhysicsQueries, RayStartingInsideAColliderDoesNotReportIt) {
    for (const char* kind : {"box", "sphere", "capsule", "mesh", "convex"}) {
        SCOPED_TRACE(kind);
        const std::string k = kind;
        Collider* inside = nullptr;
        if (k == "box") inside = Box("Inside", Vector3::zero, Vector3(2, 2, 2));
        if (k == "sphere") inside = Sphere("Inside", Vector3::zero, 1);
        if (k == "capsule") inside = Capsule("Inside", Vector3::zero, 1, 3);
        // Not convex, so this is a surface rather than a solid. The ray still passes out through
        // its far side, and that crossing must not be reported either.
        if (k == "mesh") inside = Mesh("Inside", Vector3::zero, false);
        if (k == "convex") inside = Mesh("Inside", Vector3::zero, true);
        BoxCollider* beyond = Box("Beyond", Vector3(5, 0, 0));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::right, hit));
        EXPECT_EQ(hit.collider, beyond);
        // Also asks for the full list, since the nearest hit alone would not show the enclosing
        // shape being reported behind the other one.
        EXPECT_EQ(Physics::RaycastAll(Vector3::zero, Vector3::right).size(), 1u);
        DestroyImmediate(inside->gameObject());
        DestroyImmediate(beyond->gameObject());
    }
}

TEST_F(PhysicsQueries, RaycastAllIsSortedWithOneHitPerCollider) {
    // Created from far to near, so the sorted order cannot simply be the order of creation.
    Box("Far", Vector3(30, 0, 0));
    Mesh("Middle", Vector3(20, 0, 0), false);  // a surface is entered and left: still one hit
    Sphere("Near", Vector3(10, 0, 0));
    const std::vector<RaycastHit> hits = Physics::RaycastAll(Vector3::zero, Vector3::right);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "Near");
    EXPECT_EQ(hits[1].collider->name(), "Middle");
    EXPECT_EQ(hits[2].collider->name(), "Far");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);

    RaycastHit two[2];
    // Three colliders lie on the ray but only two slots exist. The call fills them with the
    // nearest hits and returns the number written, not the number found.
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3::zero, Vector3::right, two), 2);
    EXPECT_EQ(two[0].collider->name(), "Near");
    EXPECT_EQ(two[1].collider->name(), "Middle");
    // With no room at all the result is 0, even though there is something to hit.
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3::zero, Vector3::right, std::span<RaycastHit>()), 0);
}

TEST_F(PhysicsQueries, LayerMasksAndTriggerModes) {
    BoxCollider* trigger = Box("Trigger", Vector3(5, 0, 0));
    trigger->SetIsTrigger(true);
    BoxCollider* wall = Box("Wall", Vector3(10, 0, 0));
    wall->gameObject()->SetLayer(9);
    // Beyond the wall and on a layer that the default mask leaves out, so it shows up only when a
    // case names its own mask.
    Box("Ignored", Vector3(15, 0, 0))->gameObject()->SetLayer(LayerMask::kIgnoreRaycast);

    struct Case {
        int mask;
        Q triggers;
        bool global;
        const char* first;
        std::size_t all;
    };
    // The global flag matters only with UseGlobal: Collide finds the trigger although the flag is
    // off, and Ignore skips it although the flag is on. With ~(1 << 9) and Ignore, the wall is
    // masked out and the trigger skipped, which leaves just the box at x = 15.
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, Q::UseGlobal, true, "Trigger", 2},
        {Physics::DefaultRaycastLayers, Q::UseGlobal, false, "Wall", 1},
        {Physics::DefaultRaycastLayers, Q::Collide, false, "Trigger", 2},
        {Physics::DefaultRaycastLayers, Q::Ignore, true, "Wall", 1},
        {1 << 9, Q::UseGlobal, true, "Wall", 1},
        {~(1 << 9), Q::Ignore, true, "Ignored", 1},
        {Physics::AllLayers, Q::Ignore, true, "Wall", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " mask " + std::to_string(c.mask));
        // Set for every case, because the value is kept by Physics and would carry over from the
        // case before.
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::right, hit, Physics::kInfinity, c.mask, c.triggers));
        EXPECT_EQ(hit.collider->name(), c.first);
        EXPECT_EQ(Physics::RaycastAll(Vector3::zero, Vector3::right, Physics::kInfinity, c.mask, c.triggers).size(), c.all);
    }
    Physics::SetQueriesHitTriggers(true);
    EXPECT_TRUE(Physics::queriesHitTriggers());
}

TEST_F(PhysicsQueries, HitOnABodyNamesTheColliderAndTheBodyTransform) {
    GameObject* car = Place("Car", Vector3(10, 0, 0));
    auto* body = car->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    GameObject* door = GameObject::Create("Door", car->transform());
    // The door sits at 10 - 1 = 9 in world space, so its face at 8.5 comes before the car's own
    // box at 9.5.
    door->transform()->SetLocalPosition(Vector3(-1, 0, 0));
    auto* doorBox = door->AddComponent<BoxCollider>();
    car->AddComponent<BoxCollider>()->SetSize(Vector3(1, 1, 1));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::right, hit));
    EXPECT_EQ(hit.collider, doorBox);
    EXPECT_EQ(hit.rigidbody, body);
    // The collider says which part was hit, but the transform is that of the body's object, so it
    // differs from the door's own transform.
    EXPECT_EQ(hit.transform, car->transform());
    EXPECT_EQ(doorBox->attachedRigidbody(), body);
    EXPECT_NEAR(hit.distance, 8.5f, 0.02f);
}

TEST_F(PhysicsQueries, LinecastStopsAtItsEnd) {
    Box("Wall", Vector3(10, 0, 0));
    RaycastHit hit;
    EXPECT_TRUE(Physics::Linecast(Vector3::zero, Vector3(20, 0, 0), hit));
    EXPECT_NEAR(hit.point.x, 9.5f, 0.02f);
    // The end at x = 9 lies between the start and the wall's face at 9.5, so the line must stop
    // short although the wall is straight ahead.
    EXPECT_FALSE(Physics::Linecast(Vector3::zero, Vector3(9, 0, 0)));
}

TEST_F(PhysicsQueries, SphereCastReportsTravelAndSkipsWhatItStartsIn) {
    Ground();
    Box("Wall", Vector3(10, 1, 0), Vector3(1, 2, 4));
    RaycastHit hit;
    // Starts overlapping the ground, which is not reported.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0.4f, 0), 0.5f, Vector3::right, hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    // Distance is how far the sphere's centre travels, not where the surface is: the face is at
    // 9.5 and the radius 0.5, so 9.5 - 0.5 = 9. The hit point below stays on the face.
    EXPECT_NEAR(hit.distance, 9.0f, 0.03f);
    EXPECT_NEAR(hit.normal.x, -1, 0.01f);
    EXPECT_NEAR(hit.point.x, 9.5f, 0.03f);

    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 5, 0), 0.5f, Vector3::down, hit));
    EXPECT_EQ(hit.collider->name(), "Ground");
    // The same sum downwards: from y = 5 to a ground at 0 with radius 0.5 gives 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 0.03f);
    EXPECT_NEAR(hit.normal.y, 1, 0.01f);

    // At y = 1 the sphere's underside passes 0.5 above the ground, so the wall is the only thing
    // it can touch.
    const auto all = Physics::SphereCastAll(Vector3(0, 1, 0), 0.5f, Vector3::right, 30);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider->name(), "Wall");
}

TEST_F(PhysicsQueries, OverlapsFindEachColliderOnce) {
    // Box, sphere, capsule, surface and trigger are centred 2 units from the origin and reach 0.5
    // back towards it, so they begin at 1.5. A radius of 1.6 touches them and 1.4 does not.
    Box("Box", Vector3(2, 0, 0));
    Sphere("Sphere", Vector3(-2, 0, 0));
    Capsule("Capsule", Vector3(0, 0, 2), 0.5f, 2);
    Mesh("Surface", Vector3(0, 0, -2), false);
    Box("Far", Vector3(50, 0, 0));
    BoxCollider* trigger = Box("Trigger", Vector3(0, 2, 0));
    trigger->SetIsTrigger(true);

    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders) out.push_back(c->name());
        // Sorted so that the comparison does not depend on the order in which a query returns its
        // colliders. Duplicates are kept and would make a test fail.
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero, 1.6f)), (V{"Box", "Capsule", "Sphere", "Surface", "Trigger"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero, 1.6f, Physics::AllLayers, Q::Ignore)),
              (V{"Box", "Capsule", "Sphere", "Surface"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero, 1.4f)), V{});
    // The box is given by half extents: 1.6 along x reaches past 1.5 on both sides, while 0.1 on
    // the other axes misses the rest. Turned by 90 degrees about y, the long side lies along z and
    // finds the other two.
    EXPECT_EQ(names(Physics::OverlapBox(Vector3::zero, Vector3(1.6f, 0.1f, 0.1f))), (V{"Box", "Sphere"}));
    EXPECT_EQ(names(Physics::OverlapBox(Vector3::zero, Vector3(1.6f, 0.1f, 0.1f), Quaternion::Euler(0, 90, 0))),
              (V{"Capsule", "Surface"}));
    EXPECT_EQ(names(Physics::OverlapCapsule(Vector3(-2, 0, 0), Vector3(2, 0, 0), 0.2f)), (V{"Box", "Sphere"}));
    EXPECT_TRUE(Physics::CheckBox(Vector3(0, 2, 0), Vector3(0.1f, 0.1f, 0.1f)));
    // The trigger is the only collider at this spot, so ignoring triggers leaves nothing to find.
    EXPECT_FALSE(Physics::CheckBox(Vector3(0, 2, 0), Vector3(0.1f, 0.1f, 0.1f), Quaternion::identity,
                                   Physics::DefaultRaycastLayers, Q::Ignore));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(50, 0, 0), 0.1f));
    EXPECT_TRUE(Physics::CheckCapsule(Vector3(50, -3, 0), Vector3(50, 3, 0), 0.1f));

    Collider* one[1];
    // Five colliders are in reach, but the array holds one, and the return value stops at its
    // size. In the next call the far box is in reach and only the layer mask keeps it out.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero, 1.6f, one), 1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(50, 0, 0), 1, one, 1 << 3), 0);
}

TEST_F(PhysicsQueries, MovedTransformsAreSeenByTheNextQuery) {
    BoxCollider* box = Box("Box", Vector3(10, 0, 0));
    // No step runs between the move and the queries, so the new position has to reach them
    // directly.
    box->transform()->SetPosition(Vector3(0, 10, 0));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::right));
    EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::up));

    box->transform()->SetLocalScale(Vector3(1, 1, 8));
    // Scaling z by 8 stretches the half depth from 0.5 to 4, so z = 3.9 is just inside.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 10, 3.9f), 0.05f));

    box->SetCenter(Vector3(0, 0, 20));
    box->SetSize(Vector3(1, 1, 0.5f));
    // Centre and size are local and get scaled: 20 * 8 = 160 for the centre and 0.5 * 8 = 4 for
    // the depth. The box now spans z = 158 to 162 and has left its old place.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 10, 160), 0.1f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 10, 3.9f), 0.05f));
}

TEST_F(PhysicsQueries, DisabledAndInactiveCollidersAreNotHit) {
    BoxCollider* box = Box("Box", Vector3(10, 0, 0));
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::right));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::right));
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::right));
    // An inactive collider has no extent to report, so its bounds have zero size instead of
    // keeping the last ones.
    EXPECT_TRUE(box->bounds().size() == Vector3::zero);
}

TEST_F(PhysicsQueries, BoundsAndClosestPoint) {
    BoxCollider* box = Box("Box", Vector3(10, 0, 0), Vector3(2, 4, 6));
    box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    const Bounds b = box->bounds();
    // The quarter turn about y swaps the x and z sizes: (2, 4, 6) becomes (6, 4, 2).
    EXPECT_NEAR(b.size().x, 6, 1e-3f);
    EXPECT_NEAR(b.size().y, 4, 1e-3f);
    EXPECT_NEAR(b.size().z, 2, 1e-3f);
    const Vector3 nearest = box->ClosestPointOnBounds(Vector3::zero);
    // With 6 along x the bounds start at 10 - 3 = 7. The origin is within their y range, so the
    // nearest point keeps y = 0.
    EXPECT_NEAR(nearest.x, 7, 1e-3f);
    EXPECT_NEAR(nearest.y, 0, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
