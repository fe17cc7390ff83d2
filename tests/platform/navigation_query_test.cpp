/*
 * Builds small meshes from boxes and triangles and checks what path, sample and ray queries answer
 * on them, then what happens to bad geometry, bad settings and bad files. The mesh is one global
 * state behind NavMesh: a successful Build or Load replaces it, and a refused one must leave the
 * old one answering queries. The refusal tests therefore query a known place after each failure.
 * The file tests save a good mesh, damage its bytes and expect a ContentError that names the file.
 */
#include "navigation_fixture.h"
#include "temp_folder.h"

#include "platform/allocations.h"
#include "platform/files.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace engine::testing {
namespace {

using NavMeshQueryTest = NavigationTest;

// The path object is still empty when the counter is read, so storage for its corners falls inside
// the measured span too.
TEST_F(NavMeshQueryTest, AFreshPathIsFoundWithoutAllocating) {
    NavMesh::Build(WalledGround());
    NavMeshPath path;
    const std::uint64_t before = AllocationCount();
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 8}, {10, 0, 8}, NavMesh::AllAreas, path));
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_GT(path.corners().size(), 2u);
}

TEST_F(NavMeshQueryTest, PathGoesThroughTheDoorAndAroundTheWall) {
    NavMesh::Build(WalledGround());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners().size(), 2u);
    EXPECT_NEAR(path.corners().front().x, -10, 0.1f);
    EXPECT_NEAR(path.corners().back().x, 10, 0.1f);
    EXPECT_LT(MaxAbsZ(path), 1.5f);

    // Off-centre ends must bend toward the door, not cut through the wall.
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 8}, {10, 0, 8}, NavMesh::AllAreas, path));
    EXPECT_GT(path.corners().size(), 2u);
    // The straight line is 20 long. Around the near end of the wall at z = 12 it is 2 × sqrt(10² +
    // 4²), about 21.5, and by the door about 23.9, so 21 rules out only a cut through the wall.
    EXPECT_GT(Length(path), 21.0f);
    for (const Vector3& c : path.corners()) {
        // The wall is 0.5 thick, so a corner this close to x = 0 has to be in the door or past an
        // end of the wall.
        if (std::abs(c.x) < 0.5f) {
            EXPECT_TRUE(std::abs(c.z) < 1.5f || std::abs(c.z) > 12) << c.z;
        }
    }
}

TEST_F(NavMeshQueryTest, PathEndsOffTheMeshFailAndUnreachableTargetsArePartial) {
    // The pads cover x = -5 to 5 and 25 to 35, with 20 of nothing between them.
    NavMesh::Build({NavMeshBuildSource::Box({0, -0.5f, 0}, {10, 1, 10}), NavMeshBuildSource::Box({30, -0.5f, 0}, {10, 1, 10})});
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {0, 0, 100}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners().empty());

    // An end that lies on the mesh but can't be reached still returns true. Callers must read the
    // status, as the path stops on the first pad, short of its edge at x = 5.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {30, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners().back().x, 5.0f);
}

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestSurfaceWithinReach) {
    NavMesh::Build(WalledGround());
    // The reach is a distance in space: a point 0.5 above the ground is found within 1 and missed
    // within 0.2.
    struct Case {
        Vector3 from;
        float maxDistance;
        bool found;
    } cases[] = {
        {{3, 0.5f, 3}, 1.0f, true},    // just above the ground
        {{3, 0.5f, 3}, 0.2f, false},   // out of reach
        {{0, 0, 100}, 2.0f, false},    // far off the mesh
        {{0, 0, 5}, 2.0f, true},       // inside the wall: nearest ground beside it
        {{3, 0, 3}, 0.0f, false},      // no reach at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.x << ", " << c.from.y << ", " << c.from.z << " within " << c.maxDistance);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.from, hit, c.maxDistance, NavMesh::AllAreas), c.found);
        // The result is reported twice, by the return value and in hit.hit, and the two must
        // agree. A miss also overwrites the position with infinity.
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.y, 0, 0.15f);
            EXPECT_LE(hit.distance, c.maxDistance);
            // The mask holds the area as a bit, not as an index: Walkable is area 0, so its mask
            // is 1.
            EXPECT_EQ(hit.mask, 1 << NavMesh::GetAreaFromName("Walkable"));
        } else {
            EXPECT_TRUE(std::isinf(hit.position.x));
        }
    }
}

TEST_F(NavMeshQueryTest, RaycastStopsAtTheWallAndPassesTheDoor) {
    NavMesh::Build(WalledGround());
    NavMeshHit hit;
    // True means the ray was blocked. The wall's face is at x = -0.25 and the mesh ends before it,
    // so the hit lies in front of the face, with the normal pointing back at the start.
    EXPECT_TRUE(NavMesh::Raycast({-10, 0, 6}, {10, 0, 6}, hit, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_LT(hit.position.x, -0.25f);
    EXPECT_GT(hit.position.x, -1.5f);
    EXPECT_NEAR(hit.distance, hit.position.x + 10, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1, 0.01f);

    // Along z = 0 the ray passes the door. It returns false and still fills in the hit with the
    // end point and the full distance of 20.
    EXPECT_FALSE(NavMesh::Raycast({-10, 0, 0}, {10, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.x, 10, 0.01f);
    EXPECT_NEAR(hit.distance, 20, 0.05f);
}

TEST_F(NavMeshQueryTest, WaterIsAnAreaWithItsOwnMaskBitAndCost) {
    const int water = NavMesh::GetAreaFromName("Water");
    EXPECT_EQ(water, 3);
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
    NavMesh::Build(PadsAndWater());

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << water);
    // Without the water bit nothing else is within 1 of the origin, as the pads begin at |x| = 5.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, ~(1 << water)));

    // Of the 16 straight across, 10 are water: cost 16 at a water cost of 1, but 6 + 10 × 20 = 206
    // at 20. The dry loop is about 61 long, so it wins only in the second case, or when the mask
    // leaves no choice.
    struct Case {
        const char* name;
        float waterCost;
        int mask;
        bool throughWater;
    } cases[] = {
        {"cheap water is crossed", 1, NavMesh::AllAreas, true},
        {"dear water is walked around", 20, NavMesh::AllAreas, false},
        {"masked-out water is walked around", 1, ~(1 << water), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mesh was built once, before the loop: a new cost applies to later queries without a
        // rebuild.
        NavMesh::SetAreaCost(water, c.waterCost);
        EXPECT_EQ(NavMesh::GetAreaCost(water), c.waterCost);
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, c.mask, path));
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
        // Pads and water stay within |z| < 5 while the loop goes beyond z = 10, so the largest |z|
        // names the route.
        EXPECT_EQ(MaxAbsZ(path) < 5, c.throughWater);
    }
}

// Valid indices run from 0 to 3. A bad index and a bad cost throw different types, and the refused
// 0.5 leaves area 0 at its cost of 1.
TEST_F(NavMeshQueryTest, AreaCostsAndIndicesOutsideTheTableAreRefused) {
    EXPECT_THROW(NavMesh::SetAreaCost(7, 2), std::out_of_range);
    EXPECT_THROW(NavMesh::SetAreaCost(-1, 2), std::out_of_range);
    EXPECT_THROW(NavMesh::SetAreaCost(0, 0.5f), std::invalid_argument);
    EXPECT_THROW(NavMesh::GetAreaCost(4), std::out_of_range);
    EXPECT_EQ(NavMesh::GetAreaCost(0), 1);
}

TEST_F(NavMeshQueryTest, NotWalkableGeometryBlocksButIsNotWalked) {
    const int notWalkable = NavMesh::GetAreaFromName("Not Walkable");
    NavMesh::Build({NavMeshBuildSource::Box({0, -0.5f, 0}, {20, 1, 20}), NavMeshBuildSource::Box({0, 0.1f, 0}, {4, 0.2f, 4}, Quaternion::identity, notWalkable)});
    NavMeshHit hit;
    // The slab's top is at y = 0.2 and its sides are 2 away from the centre. Finding nothing
    // within 0.5 shows that neither the slab nor the ground under it can be walked.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.2f, 0}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({6, 0, 6}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavMeshQueryTest, TrianglesFacingUpAreWalkableAndDownwardOnesAreNot) {
    // Clockwise seen from above faces up.
    const std::vector<Vector3> quad = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    NavMesh::Build({NavMeshBuildSource::Mesh(quad, {0, 1, 2, 0, 2, 3})});
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));

    // Swapping the last two indices of each triangle turns it over. A build with no walkable face
    // doesn't throw, it replaces the first mesh with one where nothing is found.
    NavMesh::Build({NavMeshBuildSource::Mesh(quad, {0, 2, 1, 0, 3, 2})});
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavMeshQueryTest, BadGeometryIsRefusedAndKeepsTheCurrentMesh) {
    NavMesh::Build(WalledGround());
    const std::vector<Vector3> triangle = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Each case has one thing wrong. The last two pair good geometry with a bad setting, so only
    // the settings can be refused.
    struct Case {
        const char* name;
        std::vector<NavMeshBuildSource> sources;
        NavMeshBuildSettings settings;
    } cases[] = {
        {"index past the vertices", {NavMeshBuildSource::Mesh(triangle, {0, 1, 3})}, {}},
        {"indices not whole triangles", {NavMeshBuildSource::Mesh(triangle, {0, 1})}, {}},
        {"unknown area", {NavMeshBuildSource::Box({0, 0, 0}, {1, 1, 1}, Quaternion::identity, 9)}, {}},
        {"negative box size", {NavMeshBuildSource::Box({0, 0, 0}, {-1, 1, 1})}, {}},
        {"nothing at all", {}, {}},
        {"zero voxel size", WalledGround(), NavMeshBuildSettings{.voxelSize = 0}},
        {"vertical slope", WalledGround(), NavMeshBuildSettings{.agentSlope = 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(NavMesh::Build(c.sources, c.settings), std::invalid_argument);
        NavMeshPath path;
        // The walled ground was built once before the loop, so this path exists only if the failed
        // build left it in place.
        EXPECT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    }
}

TEST_F(NavMeshQueryTest, ABakedFileLoadsToTheSameMesh) {
    TempFolder folder;
    const std::string file = (folder / "block.navmesh").string();
    NavMesh::Build(WalledGround());
    NavMeshPath baked;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 8}, {10, 0, 8}, NavMesh::AllAreas, baked));
    NavMesh::Save(file);

    // With the mesh gone from memory, the second path can come only from the file. Queries without
    // data return false rather than throw.
    NavMesh::RemoveAllNavMeshData();
    EXPECT_FALSE(NavMesh::hasData());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));

    NavMesh::Load(file);
    NavMeshPath loaded;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 8}, {10, 0, 8}, NavMesh::AllAreas, loaded));
    ASSERT_EQ(loaded.corners().size(), baked.corners().size());
    for (std::size_t i = 0; i < baked.corners().size(); ++i) EXPECT_EQ(loaded.corners()[i], baked.corners()[i]);
}

TEST_F(NavMeshQueryTest, AMalformedFileIsAContentErrorAndKeepsTheCurrentMesh) {
    TempFolder folder;
    const std::string good = (folder / "good.navmesh").string();
    NavMesh::Build(WalledGround());
    NavMesh::Save(good);
    const std::string bytes = *Files::ReadAllText(good);

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a mesh file", "hello, world"},
        {"cut short", bytes.substr(0, bytes.size() - 7)},
        {"trailing bytes", bytes + "xx"},
        {"cut in the header", bytes.substr(0, 10)},
    };
    // A pad at x = 100 lies far outside the saved ground, which ends at x = 20. Finding it after a
    // failed load proves the current mesh was kept, and not partly replaced by the file's.
    NavMesh::Build({NavMeshBuildSource::Box({100, -0.5f, 0}, {10, 1, 10})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (folder / "bad.navmesh").string();
        ASSERT_TRUE(Files::WriteAllText(file, c.bytes));
        try {
            NavMesh::Load(file);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.navmesh"), std::string::npos) << e.what();
        }
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition({100, 0, 0}, hit, 1, NavMesh::AllAreas));
    }
    EXPECT_THROW(NavMesh::Load((folder / "missing.navmesh").string()), ContentError);
}

// A baked tile's parts, as Detour lays them out: a 100-byte header, then 12 bytes per vertex, then
// 32 bytes per polygon (first link, 6 corners, 6 neighbours, flags, corner count, area and kind).
struct TileBytes {
    std::size_t start;
    std::int32_t polyCount;
    std::int32_t vertCount;
    // With 10 vertices, polygon 0 begins at start + 100 + 120 = start + 220 and polygon 2 at start
    // + 284.
    std::size_t poly(int i) const { return start + 100 + 12 * static_cast<std::size_t>(vertCount) + 32 * static_cast<std::size_t>(i); }
};

// The tile is found by the marker its header begins with. The counts are copied out with memcpy
// because the header may sit at any offset in the string, aligned or not.
TileBytes FirstTile(const std::string& file) {
    const std::size_t start = file.find("VAND");
    TileBytes tile{start, 0, 0};
    std::memcpy(&tile.polyCount, file.data() + start + 24, 4);
    std::memcpy(&tile.vertCount, file.data() + start + 28, 4);
    return tile;
}

TEST_F(NavMeshQueryTest, ADamagedTileIsRefusedBeforeTheLibrarySeesIt) {
    TempFolder folder;
    const std::string good = (folder / "good.navmesh").string();
    NavMesh::Build(WalledGround());
    NavMesh::Save(good);
    const std::string bytes = *Files::ReadAllText(good);
    const TileBytes tile = FirstTile(bytes);
    ASSERT_NE(tile.start, std::string::npos);
    ASSERT_GT(tile.polyCount, 0);

    // Offsets inside a polygon follow from the layout: corners from 4, neighbours from 16, the
    // corner count at 30, area and kind at 31. A count of 7 is one more than the six corners a
    // polygon has room for.
    struct Case {
        std::size_t at;
        std::vector<unsigned char> value;
        const char* error;
    } cases[] = {
        {tile.poly(0) + 4, {0xff, 0xff}, "polygon 0 uses a vertex outside the tile"},
        {tile.poly(0) + 16, {0x09, 0x80}, "polygon 0 has a bad neighbour"},
        {tile.poly(0) + 16, {0xff, 0x7f}, "polygon 0 has a bad neighbour"},
        {tile.poly(0) + 30, {7}, "polygon 0 has a bad corner count"},
        {tile.poly(0) + 31, {0x40}, "polygon 0 has a bad area"},
        {tile.start + 16, {1}, "says it lies elsewhere"},
        {tile.start + 52, {1}, "has counts that do not match its size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Starting from the good bytes each time keeps it to one damaged field per file, so the
        // message can be matched to it.
        std::string damaged = bytes;
        std::memcpy(damaged.data() + c.at, c.value.data(), c.value.size());
        const std::string file = (folder / "bad.navmesh").string();
        ASSERT_TRUE(Files::WriteAllText(file, damaged));
        try {
            NavMesh::Load(file);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(file + ": byte "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }

    // Random damage of one to eight bytes anywhere in the tiles: refused or loaded, never a crash.
    Random::InitState(14);
    // The fixed start state makes all 200 rounds repeat the same damage on every run. The upper
    // bound of Range is excluded: 1 to 8 bytes are hit, with values 0 to 255, and nothing before
    // the first tile is touched.
    for (int seed = 0; seed < 200; ++seed) {
        std::string damaged = bytes;
        const int count = Random::Range(1, 9);
        for (int i = 0; i < count; ++i) {
            damaged[static_cast<std::size_t>(Random::Range(static_cast<int>(tile.start), static_cast<int>(bytes.size())))] =
                static_cast<char>(Random::Range(0, 256));
        }
        const std::string file = (folder / "random.navmesh").string();
        ASSERT_TRUE(Files::WriteAllText(file, damaged));
        try {
            NavMesh::Load(file);
            NavMeshPath path;
            // The answer is ignored, since a damaged mesh that loads may well have no such path.
            // The query is there to walk through the loaded data.
            NavMesh::CalculatePath({-10, 0, 8}, {10, 0, 8}, NavMesh::AllAreas, path);
        } catch (const ContentError&) {
        }
    }
}

}  // namespace
}  // namespace engine::testing
