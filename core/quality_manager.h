// The graphics and density settings: the engine quality level, the camera's far clip with the
// linear fog tied to it, the camera manager's optimisation switch and the traffic caps. They live
// in the stored profile; a scene holding this manager applies them when it starts, and the
// settings controls change them through the static operations.
//
// A new engine level is applied behind the waiting panel, two end-of-frame waits later; a scene
// without a panel applies it at once. Every preset stores level 6, far clip 300 and the camera
// optimisation on, and level 6 sets both traffic caps to 3 each time the settings are set.
#pragma once

#include "core/enum_names.h"
#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

enum class QualityLvls : std::int32_t { Low = 0, Mid = 1, High = 2, Ultra = 3 };

template <>
struct Game::GlobalComponent::EnumNames<QualityLvls> {
    static constexpr std::string_view typeName = "QualityLvls";
    static constexpr std::array<std::pair<QualityLvls, std::string_view>, 4> values{{
        {QualityLvls::Low, "Low"}, {QualityLvls::Mid, "Mid"}, {QualityLvls::High, "High"}, {QualityLvls::Ultra, "Ultra"}}};
};

class QualityManager : public engine::Behaviour {
public:
    // Engine quality levels of the presets.
    static constexpr int LowQualityLevelIndex = 6;
    static constexpr int MidQualityLevelIndex = 7;
    static constexpr int HighQualityLevelIndex = 8;
    static constexpr int UltraQualityLevelIndex = 9;
    static constexpr int MinFarClipPlane = 150;
    static constexpr int MaxFarClipPlane = 650;
    static constexpr int MinCountVehicles = 3;
    static constexpr int MaxCountVehicles = 10;
    static constexpr int MinCountPedestrians = 3;
    static constexpr int MaxCountPedestrians = 10;

    // Raised whenever the settings are set; the settings controls listen.
    static inline engine::Event<> updateQuality;

    // Throws "QualityManager is not initialized" without one.
    static QualityManager& Instance();

    // Stored values; a read of an absent key stores and gives the default.
    static int QualityLevel();
    static void SetQualityLevel(int value);
    static int FarClipPlane();
    static void SetFarClipPlane(int value);
    static bool CameraOptimization();
    static void SetCameraOptimization(bool value);
    static int CountVehicles();
    static int CountPedestrians();
    // The preset of the stored level: 7 Mid, 8 High, 9 Ultra, any other Low.
    static QualityLvls QualityLvl();

    // Stores the settings and sets the traffic caps; with `change` the engine and the camera get
    // them too, behind the waiting panel.
    static void SetQuality(int level, int farClip, bool change, bool setCameraOptimization);
    // Any preset: level 6, far clip 300, the camera optimisation on. Outside the four, nothing.
    static void ChangeQuality(QualityLvls lvl, bool setNow);
    // 7, 8 or 9: level 7, far clip 200, no optimisation; any other: as a preset.
    static void ChangeQuality(int level, bool setNow);
    // Fog off at level 6 or when asked; else linear from a quarter of the far clip to the far clip.
    static void ChangeFog(bool disable);
    // Store the cap clamped to 3..10, refresh the density slider and give the traffic manager,
    // when there is one, the stored cap.
    static void SetCountPedestrians(int value);
    static void SetCountVehicles(int value);
    // Level 6 sets both caps to 3; another level re-applies the stored ones.
    static void ChangeTrafficDensity(int qualityLevel);

    // The far clip truncated toward zero, to the camera and the store; the fog follows it.
    void ChangeCameraCliping(float farClip);

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    static void Describe(engine::TypeBuilder<QualityManager>&) {}

private:
    // What the waiting panel runs: the engine level, the fog, the far clip and the optimisation.
    static void Apply(int level, int farClip, bool setCameraOptimization);

    static inline SceneSingleton<QualityManager> instance{"QualityManager", SingletonWins::Last};
};
