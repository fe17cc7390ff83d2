/*
 * Finds or makes the shared camera root and caches it, searching again once the cached object is
 * gone.
 */
#include "input/camera_instance.h"

using namespace engine;

Ref<GameObject> CameraInstance::cameraRoot;

GameObject* CameraInstance::GetCameraRoot() {
    if (GameObject* root = cameraRoot.Get()) return root;
    GameObject* root = GameObject::Find(RootName);
    if (!root) root = GameObject::Create(RootName);
    cameraRoot = root;
    return root;
}
