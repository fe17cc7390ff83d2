// Content loaded by path from content/resources/, without extension ("Config/CameraManager").
//
// Text assets are .json or .txt files; templates are .prefab.json files. Loaded assets are kept,
// so a second load returns the same object. A missing path gives none.
#pragma once

#include "platform/engine/object.h"

#include <string>
#include <string_view>

namespace engine {

class GameObject;

class TextAsset final : public Object {
public:
    TextAsset(std::string name, std::string text) : assetName(std::move(name)), content(std::move(text)) {}
    const std::string& name() const override { return assetName; }
    const std::string& text() const { return content; }

private:
    std::string assetName;
    std::string content;
};

class Resources {
public:
    template <class T> static T* Load(std::string_view path);
};

template <> TextAsset* Resources::Load<TextAsset>(std::string_view path);
template <> GameObject* Resources::Load<GameObject>(std::string_view path);

}  // namespace engine
