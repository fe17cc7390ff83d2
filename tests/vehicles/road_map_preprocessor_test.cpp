/*
 * Checks how authoring nodes are turned into a road map. Small sets of nodes are placed and linked
 * by hand, cured so that links run both ways, written out as text by the preprocessor and read
 * back, so the assertions look at the map as a reader gets it. The fixture's node list is what a
 * build receives, in the order of creation. One test skips the curing to show that the prebuild
 * depends on it.
 */
#include "platform/engine_test_support.h"
#include "vehicles/node.h"
#include "vehicles/road_map.h"
#include "vehicles/road_map_preprocessor.h"

#include <cmath>

using namespace engine;
using Game::Traffic::Node;
using Game::Traffic::RoadMap;
using Game::Traffic::RoadMapPreprocessor;
using Game::Traffic::RoadPoint;

namespace {

class RoadMapPreprocessorTest : public engine::testing::EngineTest {
protected:
    // Adds the node to the fixture's list, so each node made here takes part in the next Build
    // unless the list is cleared first.
    Node* MakeNode(Vector3 at, int lines = 1, float speedLimit = std::numeric_limits<float>::infinity()) {
        GameObject* object = GameObject::Create("Node_" + std::to_string(nodes.size()));
        object->transform()->SetPosition(at);
        Node* node = object->AddComponent<Node>();
        node->LineCount = lines;
        node->SpeedLimit = speedLimit;
        nodes.push_back(node);
        return node;
    }
    // Adds one direction only; the way back is left to the curing.
    static void Link(Node* from, Node* to, float width) { from->NodeLinks.push_back({to, width}); }

    // The map the preprocessor writes for the nodes, read back.
    RoadMap Build() {
        RoadMapPreprocessor::CureNodes(nodes);
        GameObject* holder = GameObject::Create("Preprocessor");
        return RoadMap::Read(holder->AddComponent<RoadMapPreprocessor>()->PrebuildRoadPoints(nodes), "built");
    }

    std::vector<Node*> nodes;
};

TEST_F(RoadMapPreprocessorTest, CuringMakesEveryLinkTwoWayAndDropsSelfLinks) {
    Node* a = MakeNode({0, 0, 0});
    Node* b = MakeNode({10, 0, 0});
    Node* c = MakeNode({0, 0, 10});
    Link(a, b, 0.5f);
    Link(a, a, 1);
    Link(a, nullptr, 1);
    Link(c, a, 0.7f);
    Link(a, c, 0.2f);  // the existing back link keeps its own width
    // The self link and the null link go, and the order of the others stays. B had no link back
    // and gets one with the width of A's link, 0.5, while C's own link keeps 0.7.
    RoadMapPreprocessor::CureNodes(nodes);
    ASSERT_EQ(a->NodeLinks.size(), 2u);
    EXPECT_EQ(a->NodeLinks[0].Link.Get(), b);
    EXPECT_EQ(a->NodeLinks[1].Link.Get(), c);
    EXPECT_FLOAT_EQ(a->GetSpaceLineWidthToNode(c), 0.2f);
    ASSERT_EQ(b->NodeLinks.size(), 1u);
    EXPECT_EQ(b->NodeLinks[0].Link.Get(), a);
    EXPECT_FLOAT_EQ(b->NodeLinks[0].SpacerLineWidth, 0.5f);
    EXPECT_FLOAT_EQ(c->GetSpaceLineWidthToNode(a), 0.7f);
}

TEST_F(RoadMapPreprocessorTest, LongLinksAreCutIntoEqualPiecesOfAtMostFifty) {
    struct Case {
        float length;
        int newPoints;
    };
    // Exactly 50 is not cut. 50.01 needs one new point, giving two pieces of 25.005, and 120 needs
    // two, giving three pieces of 40.
    for (const Case c : {Case{50, 0}, Case{50.01f, 1}, Case{120, 2}}) {
        // Takes the nodes of the previous length out of the next build.
        nodes.clear();
        Node* a = MakeNode({0, 0, 0}, 3, 60);
        Node* b = MakeNode({c.length, 0, 0}, 1, 30);
        Link(a, b, 0.5f);
        const RoadMap map = Build();
        ASSERT_EQ(map.points.size(), static_cast<std::size_t>(2 + c.newPoints)) << c.length;
        // The chain from a to b, in steps of length / (cuts + 1).
        const RoadPoint* from = map.points[0];
        const RoadPoint* at = from->RoadLinks[0].Link;
        const float piece = c.length / static_cast<float>(c.newPoints + 1);
        for (int m = 1; m <= c.newPoints; ++m) {
            EXPECT_NEAR(at->Point.x, piece * static_cast<float>(m), 1e-3f);
            // No speed limit and the lanes of the end the cut started from.
            EXPECT_EQ(at->SpeedLimit, RoadPoint::NoSpeedLimit);
            EXPECT_EQ(at->LineCount, 3);
            ASSERT_EQ(at->RoadLinks.size(), 2u);
            // A cut point's first link leads back towards A and its second on towards B, which the
            // walk relies on.
            EXPECT_EQ(at->RoadLinks[0].Link, from);
            EXPECT_FLOAT_EQ(at->RoadLinks[0].SpacerLineWidth, 0.5f);
            from = at;
            at = at->RoadLinks[1].Link;
        }
        // The new points come after those of the nodes in the array, so B is still the second.
        EXPECT_EQ(at, map.points[1]);
        // The cut replaces the direct link: B's only link goes to the last new point, at x = 80
        // for a length of 120.
        ASSERT_EQ(at->RoadLinks.size(), 1u);
        EXPECT_EQ(at->RoadLinks[0].Link, from);
        EXPECT_FLOAT_EQ(at->SpeedLimit, 30);
    }
}

// The nodes are created at x = 0, 10, 20 but linked as 0 - 20 - 10, so the order of creation and
// the depth-first order give different results.
TEST_F(RoadMapPreprocessorTest, NodesWithoutLinksAreLeftOutAndPointsComeDepthFirst) {
    MakeNode({5, 0, 5});
    Node* a = MakeNode({0, 0, 0});
    Node* b = MakeNode({10, 0, 0});
    Node* c = MakeNode({20, 0, 0});
    Link(a, c, 0);
    Link(c, b, 0);
    const RoadMap map = Build();
    ASSERT_EQ(map.points.size(), 3u);
    // a, then c reached from a, then b reached from c; the unlinked node has no point.
    EXPECT_EQ(map.points[0]->Point.x, 0);
    EXPECT_EQ(map.points[1]->Point.x, 20);
    EXPECT_EQ(map.points[2]->Point.x, 10);

    nodes.clear();
    MakeNode({0, 0, 0});
    EXPECT_EQ(Build().points.size(), 0u);
}

TEST_F(RoadMapPreprocessorTest, UncuredNodesWhoseTargetsHaveNoLinksFail) {
    Node* a = MakeNode({0, 0, 0});
    Node* b = MakeNode({10, 0, 0});
    Link(a, b, 0);
    GameObject* holder = GameObject::Create("Preprocessor");
    // Calls the prebuild directly because Build cures first, which would give B its link back to
    // A.
    EXPECT_THROW(holder->AddComponent<RoadMapPreprocessor>()->PrebuildRoadPoints(nodes), std::invalid_argument);
}

}  // namespace
