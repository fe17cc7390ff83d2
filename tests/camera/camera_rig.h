// A camera rig built in code: the manager with its camera, and mode objects beside it.
#pragma once

#include "camera/camera_manager.h"
#include "platform/render.h"
#include "tests/platform/engine_test_support.h"

#include <string>

namespace camera_testing {

// Puts the camera at a fixed pose each frame and counts the manager's calls.
class PoseMode : public CameraMode {
public:
    static void Describe(engine::TypeBuilder<PoseMode>&) {}
    ::Type Type() const override { return kind; }
    void Init() override {
        CameraMode::Init();
        ++inits;
    }
    void OnActivate() override { ++activations; }
    void OnDeactivate() override { ++deactivations; }
    void Reset() override { ++resets; }
    void GameUpdate() override {
        CameraMode::GameUpdate();
        ++frames;
    }
    void PostUpdate() override {
        ++postUpdates;
        cameraTransform()->SetPositionAndRotation(position, rotation);
        ViewCamera->fieldOfView = fov;
    }

    ::Type kind = ::Type::ThirdPerson;
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity;
    float fov = 60.0f;
    int inits = 0, activations = 0, deactivations = 0, resets = 0, frames = 0, postUpdates = 0;
};

class CameraRigTest : public engine::testing::EngineTest {
protected:
    CameraRigTest() = default;
    explicit CameraRigTest(engine::RuntimeOptions options) : EngineTest(std::move(options)) {}

    // Builds the rig inactive and wakes it in one go, as a scene load does.
    template <class Mode = PoseMode>
    Mode* AddMode(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name, rig->transform());
        return object->AddComponent<Mode>();
    }

    void Wake(CameraMode* start) {
        manager->ActivateModeOnStart = start;
        manager->CameraTarget = target->transform();
        rig->SetActive(true);
    }

    engine::GameObject* rig = [] {
        engine::GameObject* r = engine::GameObject::Create("Rig");
        r->SetActive(false);
        return r;
    }();
    engine::GameObject* target = engine::GameObject::Create("Hero");
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera", rig->transform());
    engine::Camera* lens = cameraObject->AddComponent<engine::Camera>();
    CameraManager* manager = cameraObject->AddComponent<CameraManager>();
};

}  // namespace camera_testing
