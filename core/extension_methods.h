// Small operations on transforms, layer masks and components.
#pragma once

#include "platform/engine.h"

class ExtensionMethods {
public:
    // Detaches every child and destroys it at the end of the frame.
    static void DestroyChildrens(engine::Transform* transform);
    // Whether bit (layer & 31) of the mask is set, so -1 tests bit 31.
    static bool LayerInMask(int mask, int layer) { return (mask & (1u << (layer & 31))) != 0; }
    // The hips bone right below a skeleton root: "hips", else the other rig's "mixamorig:Hips".
    static engine::Transform* FindHips(engine::Transform* skeleton) {
        if (!skeleton) return nullptr;
        engine::Transform* hips = skeleton->Find("hips");
        return hips ? hips : skeleton->Find("mixamorig:Hips");
    }
    template <class T>
    static T* MyGetComponent(const engine::GameObject* object) {
        return object ? object->GetComponent<T>() : nullptr;
    }
};
