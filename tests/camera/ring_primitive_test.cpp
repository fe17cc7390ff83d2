/*
 * Checks the flat ring mesh used for debug drawing: its vertex layout, the limits on its arguments
 * and the object built around it. Vertices come in pairs, outer edge at the even index and inner
 * edge at the odd one, and the expected numbers rest on that order.
 */
#include "camera/ring_primitive.h"

#include "tests/platform/engine_test_support.h"
#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

class RingPrimitiveTest : public engine::testing::EngineTest {};

TEST_F(RingPrimitiveTest, SegmentsAreClampedAndTheLastSegmentClosesOnTheFirst) {
    Mesh* mesh = Mesh::Create();
    RingPrimitive::GenerateGeometry(*mesh, 3, 2, 0.5f, 2);
    ASSERT_EQ(mesh->vertices.size(), 6u);
    // Six indices per segment; the last six return to vertices 0 and 1 instead of using a
    // duplicate pair.
    EXPECT_EQ(mesh->triangles, (std::vector<int>{1, 0, 3, 0, 2, 3, 3, 2, 5, 2, 4, 5, 5, 4, 1, 4, 0, 1}));
    EXPECT_TRUE(Near(mesh->vertices[0], {0, 0, 2}));    // outer edge at a = 0
    EXPECT_TRUE(Near(mesh->vertices[1], {0, 0, 1.5f})); // inner edge
    EXPECT_TRUE(Near(mesh->normals[3], {0, -1, 0}));
    EXPECT_FLOAT_EQ(mesh->uv[0].y, 0.5f + 0.75f);  // k = 0.5 * 3 / 2
    EXPECT_FLOAT_EQ(mesh->uv[1].y, 1.0f);
    // With three segments the widest vertices sit at a third of a turn on either side.
    EXPECT_NEAR(mesh->bounds().extents.x, 3 * std::sin(2 * Mathf::PI / 3), 1e-5f);

    RingPrimitive::GenerateGeometry(*mesh, 500, 1, 0, 1000);
    // Both the 1000 segments and the radius of 500 are cut to 100.
    EXPECT_EQ(mesh->vertices.size(), 200u);
    EXPECT_NEAR(mesh->bounds().extents.x, 100, 1e-3f);
}

TEST_F(RingPrimitiveTest, AZeroSecondRadiusLeavesTheOuterTextureCoordinatesNotFinite) {
    Mesh* mesh = Mesh::Create();
    RingPrimitive::GenerateGeometry(*mesh, 3, 0, 0.1f, 4);
    EXPECT_FALSE(std::isfinite(mesh->uv[2].x));
    EXPECT_TRUE(std::isfinite(mesh->uv[3].x));
}

TEST_F(RingPrimitiveTest, CreateMakesATurnedRingWithItsOwnMeshAndColour) {
    GameObject* ring = RingPrimitive::Create(3, 3, 0.1f, 50, Color::red);
    EXPECT_EQ(ring->name(), "DebugRing");
    Mesh* mesh = ring->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.size(), 100u);
    const Material* material = ring->GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(material->shader()->name(), "VertexLit");
    EXPECT_EQ(material->color().r, 1.0f);
    EXPECT_EQ(material->color().g, 0.0f);
    // The mesh normals point down, so turning the object over makes them face up.
    EXPECT_TRUE(Near(ring->transform()->up(), {0, -1, 0}, 1e-5f));
    RingPrimitive::Generate(ring, 2, 2, 0.1f, 10);
    // Generate refills the mesh the ring already has, so the earlier pointer sees the 10 segments.
    EXPECT_EQ(mesh->vertices.size(), 20u);
}

}  // namespace
