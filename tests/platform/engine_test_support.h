// A runtime for one test, and a recorder of life-cycle calls.
#pragma once

#include "platform/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {

// Steps whole frames of a fixed length, as the headless game does.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() = default;
    explicit EngineTest(RuntimeOptions options) : runtime(std::move(options)) {}

    void Step(int frames = 1, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) runtime.Frame(dt);
    }

    Runtime runtime;
};

// The content folder of the engine's own fixtures (tests run from the repository root).
inline RuntimeOptions FixtureContent() { return RuntimeOptions{"tests/fixtures/content"}; }

// Every life-cycle message a Recorder receives, tagged with its object's name.
inline std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable:" + std::string(gameObject()->activeInHierarchy() ? "active" : "inactive")); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) { CallLog().push_back(name() + "." + what); }
};

}  // namespace engine::testing
