/*
 * Stores the graphics choices and traffic caps in the profile and applies them to the running
 * game. Changes of level go through SetQuality, which sets the caps, stores the values and leaves
 * the live change to the waiting panel, or makes it itself when there is none. The store has to
 * come before the live change, because ChangeFog reads the stored level and far clip rather than
 * taking them as arguments. Start sends the stored values down the same path, so a scene begins
 * with the last choice.
 */
#include "core/quality_manager.h"

#include "camera/camera_manager.h"
#include "core/base_profile.h"
#include "core/waiting_panel_controller.h"
#include "platform/render.h"
#include "ui/traffic_slider.h"
#include "vehicles/traffic_manager.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr std::string_view kQualityLevelKey = "QualityLevel";
constexpr std::string_view kFarClipPlaneKey = "FarClipPlane";
constexpr std::string_view kCameraOptimizationKey = "CameraOptimization";
constexpr std::string_view kCountVehiclesKey = "MaxCountVehicles";
constexpr std::string_view kCountPedestriansKey = "MaxCountPedestrians";
constexpr int kDefaultCount = 5;
// What every preset stores, and what ChangeQuality(int) gives levels 7 to 9.
constexpr int kPresetFarClip = 300;
constexpr int kHighLevelsFarClip = 200;
// Level 6 holds the traffic to this cap.
constexpr int kLowLevelCount = 3;

// Null while there is no camera manager or it has no view camera; callers then skip the camera and
// still do the rest.
Camera* GameCamera() {
    CameraManager* cameras = CameraManager::Instance();
    return cameras ? cameras->ViewCamera.Get() : nullptr;
}

}  // namespace

QualityManager& QualityManager::Instance() { return instance.Required(); }

void QualityManager::Awake() { instance.Register(this); }

void QualityManager::OnDestroy() { instance.Clear(this); }

void QualityManager::Start() { SetQuality(QualityLevel(), FarClipPlane(), true, CameraOptimization()); }

// ---- Stored values ----

int QualityManager::QualityLevel() { return BaseProfile::ResolveValue(kQualityLevelKey, LowQualityLevelIndex); }

void QualityManager::SetQualityLevel(int value) { BaseProfile::StoreValue(value, kQualityLevelKey); }

int QualityManager::FarClipPlane() { return BaseProfile::ResolveValue(kFarClipPlaneKey, MinFarClipPlane); }

void QualityManager::SetFarClipPlane(int value) { BaseProfile::StoreValue(value, kFarClipPlaneKey); }

bool QualityManager::CameraOptimization() { return BaseProfile::ResolveValue(kCameraOptimizationKey, false); }

void QualityManager::SetCameraOptimization(bool value) { BaseProfile::StoreValue(value, kCameraOptimizationKey); }

int QualityManager::CountVehicles() { return BaseProfile::ResolveValue(kCountVehiclesKey, kDefaultCount); }

int QualityManager::CountPedestrians() { return BaseProfile::ResolveValue(kCountPedestriansKey, kDefaultCount); }

QualityLvls QualityManager::QualityLvl() {
    switch (QualityLevel()) {
        case MidQualityLevelIndex: return QualityLvls::Mid;
        case HighQualityLevelIndex: return QualityLvls::High;
        case UltraQualityLevelIndex: return QualityLvls::Ultra;
        default: return QualityLvls::Low;
    }
}

// ---- Settings ----

void QualityManager::SetQuality(int level, int farClip, bool change, bool setCameraOptimization) {
    WaitingPanelController* panel = change ? WaitingPanelController::Instance() : nullptr;
    // The values are captured by copy, because the panel runs this after SetQuality has returned.
    if (panel) panel->StartWaiting([=] { Apply(level, farClip, setCameraOptimization); });
    ChangeTrafficDensity(level);
    SetQualityLevel(level);
    SetFarClipPlane(farClip);
    SetCameraOptimization(setCameraOptimization);
    // Without a panel the change cannot wait for one; it goes in now, after the store, so the fog
    // reads the new level as it would two frames later.
    if (change && !panel) Apply(level, farClip, setCameraOptimization);
    // With a panel, listeners may hear of the change while the live settings are still waiting,
    // but the stored values are already new.
    if (!updateQuality.empty()) updateQuality.Raise();
}

void QualityManager::Apply(int level, int farClip, bool setCameraOptimization) {
    QualitySettings::SetQualityLevel(level);
    ChangeFog(false);
    if (Camera* camera = GameCamera()) camera->farClipPlane = static_cast<float>(farClip);
    if (CameraManager* cameras = CameraManager::Instance()) cameras->SetCameraOptimization(setCameraOptimization);
}

void QualityManager::ChangeQuality(QualityLvls lvl, bool setNow) {
    if (lvl < QualityLvls::Low || lvl > QualityLvls::Ultra) return;
    SetQuality(LowQualityLevelIndex, kPresetFarClip, setNow, true);
}

// Example: level 9 is stored as level 7 with a far clip of 200 and camera optimization off; level
// 6 or an unknown one is stored as level 6 with 300 and optimization on. With setNow false the
// values are stored and the traffic caps set, but the live graphics settings stay as they are.
void QualityManager::ChangeQuality(int level, bool setNow) {
    if (level == MidQualityLevelIndex || level == HighQualityLevelIndex || level == UltraQualityLevelIndex) {
        SetQuality(MidQualityLevelIndex, kHighLevelsFarClip, setNow, false);
    } else {
        SetQuality(LowQualityLevelIndex, kPresetFarClip, setNow, true);
    }
}

void QualityManager::ChangeFog(bool disable) {
    if (disable || QualityLevel() == LowQualityLevelIndex) {
        RenderSettings::SetFog(false);
        return;
    }
    const int farClip = FarClipPlane();
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogEndDistance(static_cast<float>(farClip));
    // Whole-number division: a far clip of 200 gives fog from 50 to 200, and one of 250 starts it
    // at 62.
    RenderSettings::SetFogStartDistance(static_cast<float>(farClip / 4));
}

void QualityManager::ChangeCameraCliping(float farClip) {
    // The fraction is cut off, so 199.9 is used and stored as 199.
    const int f = static_cast<int>(farClip);
    if (Camera* camera = GameCamera()) camera->farClipPlane = static_cast<float>(f);
    // Stored before ChangeFog, which reads the value back for its distances.
    SetFarClipPlane(f);
    ChangeFog(false);
}

// ---- Traffic caps ----

void QualityManager::SetCountPedestrians(int value) {
    // Clamped once, so the profile and the traffic manager get the same number; with no traffic
    // manager it is only stored.
    const int stored = std::clamp(value, MinCountPedestrians, MaxCountPedestrians);
    BaseProfile::StoreValue(stored, kCountPedestriansKey);
    TrafficSlider::UpdteValue();
    if (auto* traffic = Game::Traffic::TrafficManager::TryInstance()) traffic->MaxCountPedestrians = stored;
}

void QualityManager::SetCountVehicles(int value) {
    const int stored = std::clamp(value, MinCountVehicles, MaxCountVehicles);
    BaseProfile::StoreValue(stored, kCountVehiclesKey);
    TrafficSlider::UpdteValue();
    if (auto* traffic = Game::Traffic::TrafficManager::TryInstance()) traffic->MaxCountVehicles = stored;
}

void QualityManager::ChangeTrafficDensity(int qualityLevel) {
    if (qualityLevel == LowQualityLevelIndex) {
        SetCountPedestrians(kLowLevelCount);
        SetCountVehicles(kLowLevelCount);
        return;
    }
    // Setting a cap to its own stored value brings it into range and hands it to the traffic
    // manager.
    SetCountPedestrians(CountPedestrians());
    SetCountVehicles(CountVehicles());
}

ENGINE_TYPE(QualityManager, engine::Behaviour)
