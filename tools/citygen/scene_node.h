// One object of a scene file as the city generator builds it, and the writer of the file.
#pragma once

#include "platform/json.h"
#include "platform/math.h"

#include <string>
#include <vector>

namespace citygen {

struct SceneNode {
    std::string name;
    std::string id;
    std::string tag;
    std::string layer;
    // A template the object is copied from; its own components are added to the copy's.
    std::string templatePath;
    bool active = true;
    engine::Vector3 position = engine::Vector3::zero;
    engine::Vector3 rotation = engine::Vector3::zero;
    // Boxes are unit cubes scaled to their size, so colliders keep their default size.
    engine::Vector3 scale = engine::Vector3::one;
    engine::Json components = engine::Json::array();
    // With a template: fields set on components the copy already has.
    engine::Json overrides = engine::Json::array();
    std::vector<SceneNode> children;

    // The new child; the reference holds until the next child is added.
    SceneNode& Add(SceneNode child) {
        children.push_back(std::move(child));
        return children.back();
    }
};

// [x, y, z] rounded to millimetres, so that the text does not carry float noise.
engine::Json Vec(engine::Vector3 v);

// The vector as the scene file holds it (see Vec). What is baked from the layout uses these
// numbers: the game's colliders are read from them, and a last-bit difference does not reach the
// navigation mesh (an optimised build folds atan2 of constants at compile time, correctly rounded,
// where a debug build calls the library, whose result for the garage ramp's slope is an ulp off).
engine::Vector3 AsWritten(engine::Vector3 v);

// The object of a template file (content/README.md, "Scenes and templates"), to be written into
// a scene as it is; `source` names the file in errors.
SceneNode FromTemplate(const engine::Json& object, const std::string& source);

// One object per line, children indented below their parent.
std::string WriteScene(const std::vector<SceneNode>& roots);

}  // namespace citygen
