// The root object under which the camera's utility singletons (input, touch controls,
// occluder fading, tweener, debug drawer) are made on first use.
#pragma once

#include "platform/engine.h"

#include <string>

class CameraInstance {
public:
    static constexpr const char* RootName = "GameCamera";

    // The cached root while it lives; else the scene's "GameCamera" object; else a new one.
    static engine::GameObject* GetCameraRoot();

    // The first active T on the root or below it; else a new object `name` under the root with a T.
    template <class T>
    static T* CreateInstance(const std::string& name) {
        engine::GameObject* root = GetCameraRoot();
        if (T* found = root->GetComponentInChildren<T>()) return found;
        return engine::GameObject::Create(name, root->transform())->AddComponent<T>();
    }

private:
    static engine::Ref<engine::GameObject> cameraRoot;
};
