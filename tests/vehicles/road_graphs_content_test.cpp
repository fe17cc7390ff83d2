// The city's generated road maps: the game reads them, their graphs have the shape movers rely
// on, and the game's own preprocessor, run over the scene's authoring nodes, builds the same graph;
// the crossings' traffic lights stop every approach lane before its end.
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

// Without the environment variable the path is relative, so the tests then have to run from the
// directory that holds "content".
std::filesystem::path ContentDir() {
    const char* dir = std::getenv("GAME_CONTENT_DIR");
    return dir ? dir : "content";
}

// Throws when the file can't be read, so a missing file fails the test with its path and is not
// parsed as empty text.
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
        // Multisets ignore the order of the links but still count duplicates. Widths are compared
        // as whole thousandths, 0.5 as 500, so tiny float differences don't matter.
        std::multiset<std::pair<const RoadPoint*, long>> mine, theirs;
        for (const RoadLink& link : p->RoadLinks) mine.insert({match.at(link.Link), std::lround(link.SpacerLineWidth * 1000)});
        for (const RoadLink& link : q->RoadLinks) theirs.insert({link.Link, std::lround(link.SpacerLineWidth * 1000)});
        EXPECT_EQ(mine, theirs) << name << ": links at " << p->Point.x << ", " << p->Point.z;
    }
}

// Searches the object tree with its own stack, going down into "children", and returns null when
// no object has the name. Later siblings are visited first, which decides the result if a name
// occurs twice. The pointer leads into `objects`, so the parsed scene must outlive it.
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
                // Pushed in reverse, so the stack hands the children out in the order of the scene
                // file. This happens before the check for components, so containers without any
                // are still searched.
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
                // Only the lane count is copied, with 1 for a node that doesn't write it; the
                // speed limit stays at the component's default.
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
        // A point nested in another's link also needs its own entry in the top array, or the two
        // counts differ.
        EXPECT_EQ(map.points.size(), map.records.size()) << name;
        for (const auto& point : map.records) {
            EXPECT_GE(point->LineCount, 1);
            // Inside the 10 x 10 grid of 100 around the origin.
            EXPECT_LT(std::fabs(point->Point.x), 500);
            EXPECT_LT(std::fabs(point->Point.z), 500);
            // A point without links would be a dead end, with no next point for a mover to go to.
            ASSERT_FALSE(point->RoadLinks.empty()) << name;
            for (const RoadLink& link : point->RoadLinks) {
                EXPECT_NE(link.Link, point.get());
                // The extra millimetre allows for rounding in the written coordinates of pieces
                // that are cut to just the maximum length.
                EXPECT_LE(Vector3::Distance(point->Point, link.Link->Point), TrafficManager::NodesMaxDistance + 1e-3f);
                const auto& back = link.Link->RoadLinks;
                EXPECT_TRUE(std::any_of(back.begin(), back.end(), [&](const RoadLink& b) { return b.Link == point.get(); })) << "no link back";
            }
        }
    }
}

// Ties the committed maps to the scene: moving a node, or changing its lanes or links, fails here
// until the map is generated again.
TEST_F(RoadGraphsContentTest, ThePreprocessorBuildsTheSameGraphsFromTheScenesNodes) {
    const Json scene = ParseJson(ReadText(ContentDir() / "scenes/Game.json"), "Game.json");
    for (auto [root, map] : {std::pair{"VehicleNodes", "VehicleMap"}, std::pair{"PedestrianNodes", "PedestrianMap"}}) {
        const Json* nodesObject = FindObject(scene["objects"], root);
        ASSERT_NE(nodesObject, nullptr) << root;
        std::vector<Node*> nodes = SceneNodes(*nodesObject);
        // Must come before the prebuild, which needs links in both directions and throws on a
        // target that has none.
        RoadMapPreprocessor::CureNodes(nodes);
        auto* preprocessor = GameObject::Create("Preprocessor")->AddComponent<RoadMapPreprocessor>();
        const RoadMap built = RoadMap::Read(preprocessor->PrebuildRoadPoints(nodes), "built");
        const RoadMap committed = RoadMap::Read(ReadText(ContentDir() / "resources/Traffic" / (std::string(map) + ".json")), map);
        ExpectSameGraph(built, committed, map);
    }
}

// A box of the scene as the city writes it: a unit cube scaled, under a pack at the origin's
// rotation.
struct WorldBox {
    // `half` is the extent from the centre to each face, so a box scaled to 4 along x reaches 2 to
    // either side. The faces themselves count as inside.
    Vector3 center, half;
    bool Contains(Vector3 p) const {
        return std::fabs(p.x - center.x) <= half.x && std::fabs(p.y - center.y) <= half.y && std::fabs(p.z - center.z) <= half.z;
    }
};

Vector3 Vec3(const Json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

// Goes in two steps. First the light packs are checked and their red boxes collected by crossing,
// in world coordinates. Then the traffic manager computes each lane that leads into a crossing,
// and a box must lie across it, wholly before the lane's end.
TEST_F(RoadGraphsContentTest, EveryApproachLaneOfACrossingStopsAtItsRedLightBeforeTheLaneEnds) {
    const Json scene = ParseJson(ReadText(ContentDir() / "scenes/Game.json"), "Game.json");
    const Json* lights = FindObject(scene["objects"], "Traffic Lights");
    ASSERT_NE(lights, nullptr);
    // Keyed by the pack's x and z rounded to whole units, so that float noise doesn't split a
    // crossing. Packs that stand at the same crossing add their boxes to one entry.
    std::map<std::pair<long, long>, std::vector<WorldBox>> boxesAt;
    for (const Json& pack : (*lights)["children"]) {
        const std::string name = pack["name"].get<std::string>();
        SCOPED_TRACE(name);
        const Vector3 at = Vec3(pack["position"]);
        // The colours refer to their objects by id, so the children are indexed first; a child
        // without an id can't be referred to and is left out.
        std::map<std::string, const Json*> children;
        for (const Json& child : pack["children"]) {
            if (child.contains("id")) children[child["id"].get<std::string>()] = &child;
        }
        const Json& light = pack["components"][0];
        ASSERT_EQ(light["type"], "TrafficLight");
        // Crossing directions are half a cycle apart.
        EXPECT_EQ(light["RedFirst"].get<bool>(), name == "TrafficLight_EW");
        const Json& colours = light["LightAndObjects"];
        ASSERT_EQ(colours.size(), 3u);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(colours[c]["TrafficLight"], c);
            EXPECT_EQ(colours[c]["ActiveTime"].get<float>(), c == 1 ? 2.0f : 10.0f);
            int lamps = 0, boxes = 0;
            for (const Json& ref : colours[c]["Objects"]) {
                const Json* object = children.at(ref["ref"].get<std::string>());
                // A missing "active" counts as true, so lamps and boxes have to be written as
                // inactive explicitly.
                EXPECT_FALSE(object->value("active", true));
                if ((*object)["name"] == "Lamp") ++lamps;
                if ((*object)["name"] != "RedObstacle") continue;
                ++boxes;
                EXPECT_EQ((*object)["layer"], "TrafficPseudoObstacles");
                EXPECT_TRUE((*object)["components"][0].value("isTrigger", false));
                // The cube has side 1, so half its scale is its half extent; the pack's position
                // is added to get from local to world coordinates.
                boxesAt[{std::lround(at.x), std::lround(at.z)}].push_back({at + Vec3((*object)["position"]), Vec3((*object)["scale"]) / 2});
            }
            EXPECT_EQ(lamps, 2);
            EXPECT_EQ(boxes, c == 0 ? 2 : 0);
        }
    }
    EXPECT_EQ(boxesAt.size(), 64u);

    const RoadMap map = RoadMap::Read(ReadText(ContentDir() / "resources/Traffic/VehicleMap.json"), "VehicleMap");
    auto* manager = GameObject::Create("Traffic")->AddComponent<TrafficManager>();
    // The outer edge of the zebra crossing over each arm.
    const float crossing = 10.5f;
    int crossings = 0;
    for (const auto& point : map.records) {
        // A crossing is recognized by its four links; the other points of the map are passed over.
        if (point->RoadLinks.size() != 4) continue;
        ++crossings;
        const Vector3 center = point->Point;
        const std::vector<WorldBox>& boxes = boxesAt.at({std::lround(center.x), std::lround(center.z)});
        for (const RoadLink& link : point->RoadLinks) {
            // Lanes are numbered from 1. The lane runs from the neighbour `link.Link` into the
            // crossing, so `end` is on the crossing's side.
            for (int line = 1; line <= point->LineCount; ++line) {
                Vector3 start, end;
                manager->CalcTargetPoint(link.Link, point.get(), line, start, end);
                const Vector3 d = (end - start).normalized();
                // How far before the centre, along the way in.
                auto before = [&](Vector3 p) { return Vector3::Dot(center - p, d); };
                // Slides the lane's end back along the lane until it is level with the box's
                // centre, and asks whether the box contains that point. With the end 12 before the
                // crossing's centre and the box 14 before it, the point is end - 2d. This finds
                // the box that lies across this very lane and not one on another arm.
                const auto box = std::find_if(boxes.begin(), boxes.end(), [&](const WorldBox& b) { return b.Contains(end - d * (before(b.center) - before(end))); });
                ASSERT_NE(box, boxes.end()) << "no red box across lane " << line << " into " << center.x << ", " << center.z;
                // The face nearer to the crossing's centre: the box's centre less its half extent
                // along the lane. A box centred 14 before the crossing with a half extent of 1 has
                // it at 13, which passes for a lane ending at 12.
                const float nearFace = before(box->center) - std::fabs(Vector3::Dot(box->half, d));
                // The car stops before its lane ends, and so before the crossing.
                EXPECT_GE(nearFace, before(end));
                EXPECT_GT(before(end), crossing);
            }
        }
    }
    // Without this count a map with no four-link points would skip the loop's checks and pass.
    EXPECT_EQ(crossings, 64);
}

}  // namespace
