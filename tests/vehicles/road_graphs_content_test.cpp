// The city's generated road maps: the game reads them, their graphs have the shape movers rely
// on, and the game's own preprocessor, run over the scene's authoring nodes, builds the same graph.
#include "platform/engine_test_support.h"
#include "platform/files.h"
#include "platform/json.h"
#include "vehicles/node.h"
#include "vehicles/road_map.h"
#include "vehicles/road_map_preprocessor.h"
#include "vehicles/traffic_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

using namespace engine;
using namespace Game::Traffic;

namespace {

std::filesystem::path ContentDir() {
    const char* dir = std::getenv("GAME_CONTENT_DIR");
    return dir ? dir : "content";
}

std::string ReadText(const std::filesystem::path& path) {
    const std::optional<std::string> text = Files::ReadAllText(path);
    if (!text) throw std::runtime_error("cannot read " + path.string());
    return *text;
}

// Each point of `built` is the point of `expected` within a millimetre, with the same lanes,
// limit and links (the widths to thousandths).
void ExpectSameGraph(const RoadMap& built, const RoadMap& expected, const char* name) {
    ASSERT_EQ(built.records.size(), expected.records.size()) << name;
    std::unordered_map<const RoadPoint*, const RoadPoint*> match;
    for (const auto& p : built.records) {
        const RoadPoint* found = nullptr;
        for (const auto& q : expected.records) {
            if (Vector3::Distance(p->Point, q->Point) < 1e-3f) {
                found = q.get();
                break;
            }
        }
        ASSERT_NE(found, nullptr) << name << ": no point at " << p->Point.x << ", " << p->Point.z;
        match[p.get()] = found;
    }
    for (const auto& p : built.records) {
        const RoadPoint* q = match.at(p.get());
        EXPECT_EQ(p->LineCount, q->LineCount);
        EXPECT_EQ(p->SpeedLimit, q->SpeedLimit);
        std::multiset<std::pair<const RoadPoint*, long>> mine, theirs;
        for (const RoadLink& link : p->RoadLinks) mine.insert({match.at(link.Link), std::lround(link.SpacerLineWidth * 1000)});
        for (const RoadLink& link : q->RoadLinks) theirs.insert({link.Link, std::lround(link.SpacerLineWidth * 1000)});
        EXPECT_EQ(mine, theirs) << name << ": links at " << p->Point.x << ", " << p->Point.z;
    }
}

const Json* FindObject(const Json& objects, std::string_view name) {
    std::vector<const Json*> open;
    for (const Json& o : objects) open.push_back(&o);
    while (!open.empty()) {
        const Json* o = open.back();
        open.pop_back();
        if (o->value("name", "") == name) return o;
        if (auto children = o->find("children"); children != o->end()) {
            for (const Json& c : *children) open.push_back(&c);
        }
    }
    return nullptr;
}

class RoadGraphsContentTest : public engine::testing::EngineTest {
protected:
    // The scene's nodes under `root` (containers at the origin), as Node components.
    std::vector<Node*> SceneNodes(const Json& root) {
        std::vector<std::pair<Node*, const Json*>> made;
        std::map<std::string, Node*> byId;
        std::vector<const Json*> open = {&root};
        while (!open.empty()) {
            const Json* o = open.back();
            open.pop_back();
            if (auto children = o->find("children"); children != o->end()) {
                for (auto c = children->rbegin(); c != children->rend(); ++c) open.push_back(&*c);
            }
            auto components = o->find("components");
            if (components == o->end()) continue;
            for (const Json& component : *components) {
                if (component.value("type", "") != "Node") continue;
                GameObject* object = GameObject::Create((*o)["name"].get<std::string>());
                const Json& p = (*o)["position"];
                object->transform()->SetPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
                Node* node = object->AddComponent<Node>();
                node->LineCount = component.value("LineCount", 1);
                byId[(*o)["id"].get<std::string>()] = node;
                made.emplace_back(node, &component);
            }
        }
        std::vector<Node*> nodes;
        for (auto [node, component] : made) {
            for (const Json& link : (*component)["NodeLinks"]) {
                node->NodeLinks.push_back({byId.at(link["Link"]["ref"].get<std::string>()), link["SpacerLineWidth"].get<float>()});
            }
            nodes.push_back(node);
        }
        return nodes;
    }
};

TEST_F(RoadGraphsContentTest, TheGeneratedMapsLoadWithTheShapeMoversNeed) {
    for (const char* name : {"VehicleMap", "PedestrianMap"}) {
        const RoadMap map = RoadMap::Read(ReadText(ContentDir() / "resources/Traffic" / (std::string(name) + ".json")), name);
        ASSERT_GT(map.points.size(), 100u) << name;
        EXPECT_EQ(map.points.size(), map.records.size()) << name;
        for (const auto& point : map.records) {
            EXPECT_GE(point->LineCount, 1);
            // Inside the 10 x 10 grid of 100 around the origin.
            EXPECT_LT(std::fabs(point->Point.x), 500);
            EXPECT_LT(std::fabs(point->Point.z), 500);
            ASSERT_FALSE(point->RoadLinks.empty()) << name;
            for (const RoadLink& link : point->RoadLinks) {
                EXPECT_NE(link.Link, point.get());
                EXPECT_LE(Vector3::Distance(point->Point, link.Link->Point), TrafficManager::NodesMaxDistance + 1e-3f);
                const auto& back = link.Link->RoadLinks;
                EXPECT_TRUE(std::any_of(back.begin(), back.end(), [&](const RoadLink& b) { return b.Link == point.get(); })) << "no link back";
            }
        }
    }
}

TEST_F(RoadGraphsContentTest, ThePreprocessorBuildsTheSameGraphsFromTheScenesNodes) {
    const Json scene = ParseJson(ReadText(ContentDir() / "scenes/Game.json"), "Game.json");
    for (auto [root, map] : {std::pair{"VehicleNodes", "VehicleMap"}, std::pair{"PedestrianNodes", "PedestrianMap"}}) {
        const Json* nodesObject = FindObject(scene["objects"], root);
        ASSERT_NE(nodesObject, nullptr) << root;
        std::vector<Node*> nodes = SceneNodes(*nodesObject);
        RoadMapPreprocessor::CureNodes(nodes);
        auto* preprocessor = GameObject::Create("Preprocessor")->AddComponent<RoadMapPreprocessor>();
        const RoadMap built = RoadMap::Read(preprocessor->PrebuildRoadPoints(nodes), "built");
        const RoadMap committed = RoadMap::Read(ReadText(ContentDir() / "resources/Traffic" / (std::string(map) + ".json")), map);
        ExpectSameGraph(built, committed, map);
    }
}

}  // namespace
