// The game's own camera rig, made from its template in a runtime with a fresh data folder.
#pragma once

#include "camera/camera_manager.h"
#include "platform/engine.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

namespace camera_testing {

class GameCameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* rig = engine::Instantiate(engine::Resources::Load<engine::GameObject>("Managers/GameCamera"));
        ASSERT_NE(rig, nullptr);
        manager = rig->GetComponentInChildren<CameraManager>(true);
        ASSERT_NE(manager, nullptr);
    }

    // One frame in the mode the test switched to, which logs no error.
    void ExpectAFrameWithoutErrors() {
        runtime.Frame(0.02);
        EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    }

    const engine::TestDataFolder data;
    engine::Runtime runtime;
    engine::LogCapture log;
    CameraManager* manager = nullptr;
};

}  // namespace camera_testing
