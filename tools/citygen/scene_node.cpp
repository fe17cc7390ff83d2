/*
 * Converts scene objects to JSON text and reads template objects back into SceneNode trees.
 * WriteScene passes each root to Write, which takes the object's own members from Members and
 * recurses into the children. FromTemplate goes the other way through Read, which checks each
 * value's type and throws with the path of the faulty member.
 */
#include "tools/citygen/scene_node.h"

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>

using engine::Json;

namespace citygen {

namespace {

double Round(float value) {
    const double rounded = std::round(static_cast<double>(value) * 1000.0) / 1000.0;
    return rounded == 0 ? 0.0 : rounded;  // no "-0"
}

// Members still at their defaults are left out, except `name`, which is written even when empty.
// Children are left to Write.
Json Members(const SceneNode& node) {
    Json out = Json::object();
    out["name"] = node.name;
    if (!node.templatePath.empty()) out["template"] = node.templatePath;
    if (!node.id.empty()) out["id"] = node.id;
    if (!node.active) out["active"] = false;
    if (!node.tag.empty()) out["tag"] = node.tag;
    if (!node.layer.empty()) out["layer"] = node.layer;
    if (node.position != engine::Vector3::zero) out["position"] = Vec(node.position);
    if (node.rotation != engine::Vector3::zero) out["rotation"] = Vec(node.rotation);
    if (node.scale != engine::Vector3::one) out["scale"] = Vec(node.scale);
    if (!node.components.empty()) out["components"] = node.components;
    if (!node.overrides.empty()) out["overrides"] = node.overrides;
    return out;
}

void Write(const SceneNode& node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    std::string text = engine::DumpJson(Members(node));
    if (node.children.empty()) {
        out += text;
        return;
    }
    // Reopens the object to append a member: {"name":"a"} becomes {"name":"a","children":[ and so
    // on. The comma is valid because `name` is always present.
    text.pop_back();  // the closing brace
    out += text + ",\"children\":[\n";
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        Write(node.children[i], depth + 1, out);
        // The last child closes both the list and the object whose brace was removed above.
        out += i + 1 < node.children.size() ? ",\n" : "]}";
    }
}

engine::Vector3 ReadVector(const Json& value, const std::string& place) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() || !value[2].is_number()) {
        throw std::runtime_error(place + ": expected [x, y, z]");
    }
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

std::string ReadText(const Json& value, const std::string& place) {
    if (!value.is_string()) throw std::runtime_error(place + ": expected a text");
    return value.get<std::string>();
}

// The members of an object, each a text or a vector of the node.
constexpr std::pair<const char*, std::string SceneNode::*> kTexts[] = {
    {"name", &SceneNode::name}, {"id", &SceneNode::id}, {"tag", &SceneNode::tag},
    {"layer", &SceneNode::layer}, {"template", &SceneNode::templatePath}};
constexpr std::pair<const char*, engine::Vector3 SceneNode::*> kVectors[] = {
    {"position", &SceneNode::position}, {"rotation", &SceneNode::rotation}, {"scale", &SceneNode::scale}};

// Returns the pointer to member listed under `key`, or a null one, which lets Read test each table
// in an if condition.
template <typename Table>
auto Member(const Table& table, const std::string& key) -> decltype(std::begin(table)->second) {
    for (const auto& [name, member] : table) {
        if (key == name) return member;
    }
    return nullptr;
}

// `place` grows with the depth, as in "door.json: object.children[0].scale", so an error names the
// exact spot. Absent members keep SceneNode's defaults; a key not handled here, `overrides`
// included, throws.
SceneNode Read(const Json& object, const std::string& place) {
    if (!object.is_object()) throw std::runtime_error(place + ": expected an object");
    SceneNode node;
    for (const auto& [key, value] : object.items()) {
        const std::string at = place + "." + key;
        if (auto text = Member(kTexts, key)) {
            node.*text = ReadText(value, at);
        } else if (auto vector = Member(kVectors, key)) {
            node.*vector = ReadVector(value, at);
        } else if (key == "active") {
            if (!value.is_boolean()) throw std::runtime_error(at + ": expected true or false");
            node.active = value.get<bool>();
        } else if (key == "components") {
            if (!value.is_array()) throw std::runtime_error(at + ": expected a list");
            node.components = value;
        } else if (key == "children") {
            if (!value.is_array()) throw std::runtime_error(at + ": expected a list");
            for (std::size_t i = 0; i < value.size(); ++i) node.children.push_back(Read(value[i], at + "[" + std::to_string(i) + "]"));
        } else {
            throw std::runtime_error(at + ": unknown member");
        }
    }
    // Checked after the loop because members may come in any order; an empty name fails like a
    // missing one.
    if (node.name.empty()) throw std::runtime_error(place + ": an object needs a name");
    return node;
}

}  // namespace

SceneNode FromTemplate(const Json& object, const std::string& source) { return Read(object, source + ": object"); }

Json Vec(engine::Vector3 v) { return Json::array({Round(v.x), Round(v.y), Round(v.z)}); }

// Narrows the rounded doubles to float, as ReadVector does with the numbers it reads.
engine::Vector3 AsWritten(engine::Vector3 v) {
    return {static_cast<float>(Round(v.x)), static_cast<float>(Round(v.y)), static_cast<float>(Round(v.z))};
}

// Roots start at depth 1, indented by two spaces. The last one gets a newline without a comma, and
// an empty list still gives a complete document.
std::string WriteScene(const std::vector<SceneNode>& roots) {
    std::string out = "{\"objects\":[\n";
    for (std::size_t i = 0; i < roots.size(); ++i) {
        Write(roots[i], 1, out);
        out += i + 1 < roots.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

}  // namespace citygen
