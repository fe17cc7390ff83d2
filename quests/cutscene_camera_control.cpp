/*
 * Borrows a camera mode from the pool for the length of one action and gives it back in Stopped.
 * StartScene sets the mode, its target and the viewpoint, and notes whether the next frame brings
 * its own camera; LateUpdate then holds the place. Nothing here ends the action by itself, so it
 * plays until the manager ends it.
 */
#include "quests/cutscene_camera_control.h"

#include "camera/camera_manager.h"
#include "core/pool_manager.h"
#include "hero/player.h"
#include "quests/cutscene_manager.h"

using namespace engine;
using Game::GlobalComponent::PoolManager;

ENGINE_TYPE(CustscenCameraControl, Cutscene)

void CustscenCameraControl::Describe(TypeBuilder<CustscenCameraControl>& t) {
    t.Field("CameraMode", &CustscenCameraControl::CameraMode);
    t.Field("CameraPosition", &CustscenCameraControl::CameraPosition);
}

bool CustscenCameraControl::NextFrameHasCamera() const {
    const CutsceneManager* manager = mainManager.Get();
    if (!manager) return false;
    // With three frames, index 1 looks into frame 2, while index 2 gives 3 and stops at the check
    // below.
    const std::size_t next = static_cast<std::size_t>(manager->CurrentIndex()) + 1;
    // The last frame has no next one.
    if (next >= manager->Scenes.size()) return false;
    for (const Ref<Cutscene>& scene : manager->Scenes[next].Scenes) {
        if (dynamic_cast<const CustscenCameraControl*>(scene.Get())) return true;
    }
    return false;
}

void CustscenCameraControl::StartScene() {
    Cutscene::StartScene();
    const CutsceneManager* manager = mainManager.Get();
    Target = manager && manager->PlayerAtStart() ? manager->PlayerAtStart()->transform() : nullptr;
    CameraManager* cameras = CameraManager::Instance();
    PoolManager* pools = PoolManager::TryInstance();
    if (!cameras || !pools || !CameraMode) {
        Debug::LogError("Cutscene camera " + Name + ": no camera manager, pool or camera mode.", this);
        return;
    }
    // The copy belongs to this action until Stopped returns it; the template itself is never made
    // the active mode.
    GameObject* copy = pools->GetFromPool(CameraMode->gameObject());
    cameraMode = copy ? copy->GetComponent<::CameraMode>() : nullptr;
    if (!cameraMode) return;
    cameras->SetMode(cameraMode.Get(), false);
    if (Target) cameraMode->SetCameraTarget(Target.Get());
    cameraTransform = cameras->ViewCamera ? cameras->ViewCamera->transform() : nullptr;
    if (cameraTransform && CameraPosition) {
        cameraTransform->SetPositionAndRotation(CameraPosition->position(), CameraPosition->rotation());
    }
    // When the next frame has a camera action, Stopped leaves the switch to it, which avoids a
    // jump to the default mode in between.
    isChangeMode = !NextFrameHasCamera();
}

void CustscenCameraControl::LateUpdate() {
    // The mode may turn the camera; its place stays the viewpoint.
    if (IsPlaying && cameraTransform && CameraPosition) cameraTransform->SetPosition(CameraPosition->position());
}

void CustscenCameraControl::Stopped() {
    // Empty when StartScene gave up before getting a mode, so there is nothing to return or switch
    // back.
    if (!cameraMode) return;
    if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(cameraMode->gameObject());
    cameraMode = nullptr;
    // StopAllFrame clears the manager's init before it ends the actions. The default mode then
    // comes back even if the next frame has a camera, since that frame will not play.
    const bool stillPlaying = mainManager && mainManager->Inited();
    if (isChangeMode || !stillPlaying) {
        if (CameraManager* cameras = CameraManager::Instance()) cameras->SetMode(cameras->ActivateModeOnStart.Get(), false);
    }
}
