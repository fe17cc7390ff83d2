// A scene for the quality settings: a fresh in-memory store, the game camera under a camera
// manager, and the pieces a test adds (the settings manager, the waiting panel, the traffic).
#pragma once

#include "camera/camera_manager.h"
#include "core/quality_manager.h"
#include "core/waiting_panel_controller.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "tests/core/profile_fixture.h"
#include "tests/platform/temp_folder.h"
#include "vehicles/traffic_manager.h"

namespace core_testing {

class QualityTest : public ProfileTest {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(0.02);
    }

    // Wakes inactive, so the fields are set before Awake.
    template <class T>
    T* Add(const char* name) {
        GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        T* component = object->template AddComponent<T>();
        return component;
    }
    using GameObject = engine::GameObject;

    engine::Camera* MakeCamera() {
        auto* cameras = Add<CameraManager>("GameCamera");
        camera = cameras->gameObject()->AddComponent<engine::Camera>();
        cameras->CameraTarget = GameObject::Create("Target")->transform();
        cameras->gameObject()->SetActive(true);
        return camera;
    }
    QualityManager* MakeManager() {
        auto* manager = Add<QualityManager>("QualityManager");
        manager->gameObject()->SetActive(true);
        return manager;
    }
    // The panel object starts hidden.
    WaitingPanelController* MakePanel() {
        auto* controller = Add<WaitingPanelController>("WaitingPanelController");
        panel = GameObject::Create("PanelWaiting");
        panel->SetActive(false);
        controller->PanelWaiting = panel;
        controller->gameObject()->SetActive(true);
        return controller;
    }
    Game::Traffic::TrafficManager* MakeTraffic() {
        auto* traffic = Add<Game::Traffic::TrafficManager>("TrafficManager");
        traffic->gameObject()->SetActive(true);
        return traffic;
    }

    const engine::TestDataFolder data;
    engine::Runtime runtime;
    engine::Camera* camera = nullptr;
    GameObject* panel = nullptr;
};

}  // namespace core_testing
