#include "tools/citygen/scene_node.h"

#include <cmath>

using engine::Json;

namespace citygen {

namespace {

double Round(float value) {
    const double rounded = std::round(static_cast<double>(value) * 1000.0) / 1000.0;
    return rounded == 0 ? 0.0 : rounded;  // no "-0"
}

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
    return out;
}

void Write(const SceneNode& node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    std::string text = engine::DumpJson(Members(node));
    if (node.children.empty()) {
        out += text;
        return;
    }
    text.pop_back();  // the closing brace
    out += text + ",\"children\":[\n";
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        Write(node.children[i], depth + 1, out);
        out += i + 1 < node.children.size() ? ",\n" : "]}";
    }
}

}  // namespace

Json Vec(engine::Vector3 v) { return Json::array({Round(v.x), Round(v.y), Round(v.z)}); }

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
