/*
 * Checks how CameraInstance finds or makes the "GameCamera" root object, and how CreateInstance
 * reuses a component below that root or makes a new one there.
 */
#include "input/camera_instance.h"

#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Service : public Behaviour {};
ENGINE_TYPE(Service, Behaviour)

class CameraInstanceTest : public engine::testing::EngineTest {};

TEST_F(CameraInstanceTest, MakesTheRootOnceWhenTheSceneHasNone) {
    GameObject* root = CameraInstance::GetCameraRoot();
    EXPECT_EQ(root->name(), "GameCamera");
    EXPECT_EQ(CameraInstance::GetCameraRoot(), root);
}

TEST_F(CameraInstanceTest, UsesTheScenesRootObject) {
    GameObject* placed = GameObject::Create("GameCamera");
    EXPECT_EQ(CameraInstance::GetCameraRoot(), placed);
}

TEST_F(CameraInstanceTest, CreateInstanceFindsAnActiveComponentBelowTheRoot) {
    GameObject* root = GameObject::Create("GameCamera");
    // Two levels down, so a search of the root's direct children alone would miss it.
    GameObject* holder = GameObject::Create("Deep", GameObject::Create("Managers", root->transform())->transform());
    Service* existing = holder->AddComponent<Service>();
    EXPECT_EQ(CameraInstance::CreateInstance<Service>("Service"), existing);

    // The component still exists but its object is inactive, so the search passes over it and a
    // new object goes directly under the root.
    holder->SetActive(false);
    Service* made = CameraInstance::CreateInstance<Service>("Service");
    EXPECT_NE(made, existing);
    EXPECT_EQ(made->gameObject()->name(), "Service");
    EXPECT_EQ(made->transform()->parent(), root->transform());
}

}  // namespace
