// The generated city: the stash keeps exactly the objects of the sectors around the camera on,
// and the fly-over streams the city without an error.
#include "bot_run.h"
#include "camera/camera_manager.h"
#include "core/sector_manager.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace engine;
using Game::GlobalComponent::SectorManager;

namespace {

class CityScenario : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.LoadScene("Game", LoadSceneMode::Single);
        runtime.Frame(0.02);  // loads the scene at its end
        runtime.Frame(0.02);  // starts the stash
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "Game");
        city = GameObject::Find("RootCity");
        ASSERT_NE(city, nullptr);
        // A camera that stays where the test puts it.
        CameraManager* cameras = CameraManager::Instance();
        cameras->SetMode(::Type::None, true);
        while (cameras->transitioning()) runtime.Frame(0.02);
    }

    // Every stashed object is on exactly when its sector is active; returns how many are on. The
    // people and pickups the respawners placed beside them are not stashed.
    int CheckStashedObjects() {
        const SectorManager& grid = SectorManager::Instance();
        int on = 0, checked = 0;
        for (const char* group : {"Props", "Respawners", "Collections", "Traffic Lights"}) {
            const Transform* parent = city->transform()->Find(group);
            for (int i = 0; i < parent->childCount(); ++i) {
                const GameObject* object = parent->GetChild(i)->gameObject();
                if (std::string_view(group) == "Respawners" && !object->name().starts_with("Respawner_")) continue;
                const bool expected = grid.IsInActiveSector(object->transform()->position());
                EXPECT_EQ(object->activeSelf(), expected) << group << "/" << object->name() << " in sector "
                                                           << grid.GetSector(object->transform()->position());
                on += object->activeSelf() ? 1 : 0;
                ++checked;
            }
        }
        EXPECT_GT(checked, 1000);
        return on;
    }

    TestDataFolder data;
    Runtime runtime;
    GameObject* city = nullptr;
};

TEST_F(CityScenario, OnlyTheSectorsAroundTheCameraAreSwitchedOn) {
    const SectorManager& grid = SectorManager::Instance();
    EXPECT_EQ(grid.viewerSector(), grid.GetSector(Camera::main()->transform()->position()));
    EXPECT_GT(CheckStashedObjects(), 0);
    EXPECT_FALSE(grid.IsInActiveSector({450, 0, 450}));

    // Over the gang's blocks in the north-east: the south is stashed, the north-east unstashed.
    Camera::main()->transform()->SetPosition({250, 60, 250});
    for (int i = 0; i < 110; ++i) runtime.Frame(0.02);
    EXPECT_EQ(grid.viewerSector(), 77);
    EXPECT_GT(CheckStashedObjects(), 0);
    EXPECT_FALSE(grid.IsInActiveSector({0, 0, -470}));
    EXPECT_TRUE(grid.IsInActiveSector({350, 0, 350}));
}

TEST(CityFlyOver, StreamsTheCityWithoutErrors) {
    const Json report = app_testing::RunBot("fly-over", 30);
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    EXPECT_GE(report["sectorChanges"].get<int>(), 5);
    EXPECT_GT(report["stashActivated"].get<int>(), 0);
    EXPECT_GT(report["stashDeactivated"].get<int>(), 0);
}

}  // namespace
