/*
 * Drives an input manager by hand and checks the records it keeps, one for each input type, filled
 * by the current preset in GameUpdate and read back by type with a default. The fixture puts the
 * manager and two scripted presets on one inactive object, so that waking sees finished fields.
 * The tests then change a preset's flags, the input groups or the wanted preset kind, run a
 * refresh and read the records again. The last test needs no manager and feeds the smoothing
 * filters directly.
 */
#include "input/input_manager.h"

#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Writes what the test hands it, every frame.
class ScriptedPreset : public GameInput {
public:
    ::InputPreset PresetType() const override { return kind; }
    // Rotate is written whatever writeFire says, so a refresh that skips Fire still has one fresh
    // record to compare it with.
    void UpdateInput(InputArray& inputs) override {
        ++refreshes;
        if (writeFire) SetInput(inputs, InputType::Fire, true);
        SetInput(inputs, InputType::Rotate, Vector2(1, 2));
    }
    ::InputPreset kind = ::InputPreset::ThirdPerson;
    bool writeFire = true;
    // Counts the calls that reached this preset, which shows which of the two the manager ran.
    int refreshes = 0;
};
ENGINE_TYPE(ScriptedPreset, GameInput)

class InputManagerTest : public engine::testing::EngineTest {
protected:
    // The object stays inactive until both presets have their kind and the manager its wanted one.
    // Waking picks the current preset, so on a live object the choice would be made before
    // `wanted` is stored.
    InputManager* MakeManager(::InputPreset wanted = ::InputPreset::ThirdPerson) {
        GameObject* object = GameObject::Create("CameraInput");
        object->SetActive(false);
        thirdPerson = object->AddComponent<ScriptedPreset>();
        fps = object->AddComponent<ScriptedPreset>();
        fps->kind = ::InputPreset::FPS;
        auto* manager = object->AddComponent<InputManager>();
        manager->InputPreset = wanted;
        object->SetActive(true);
        return manager;
    }

    ScriptedPreset* thirdPerson = nullptr;
    ScriptedPreset* fps = nullptr;
};

TEST_F(InputManagerTest, WakeMakesAnEnabledEmptyRecordPerInputAndPicksThePreset) {
    InputManager* manager = MakeManager(::InputPreset::FPS);
    EXPECT_EQ(manager->GetInputPresetCurrent(), fps);
    ASSERT_EQ(manager->GetInputArray().size(), 21u);
    // The index doubles as the type: record i has to sit at position i, or a lookup by type would
    // return another input's record.
    for (int i = 0; i < 21; ++i) {
        const Input& record = manager->GetInput(static_cast<InputType>(i));
        EXPECT_EQ(record.Type, static_cast<InputType>(i));
        EXPECT_FALSE(record.Valid);
        EXPECT_TRUE(record.Enabled);
    }
    EXPECT_EQ(InputManager::Instance(), manager);
}

TEST_F(InputManagerTest, ARecordIsValidOnlyInTheRefreshThatWroteIt) {
    InputManager* manager = MakeManager();
    manager->GameUpdate();
    EXPECT_TRUE(manager->GetInput<bool>(InputType::Fire, false));
    EXPECT_FALSE(manager->GetInput<bool>(InputType::Jump, false));
    EXPECT_EQ(manager->GetInput<Vector2>(InputType::Rotate, Vector2::zero), Vector2(1, 2));
    // The next refresh leaves Fire unwritten, so its record must lose the Valid mark that the
    // first refresh gave it.
    thirdPerson->writeFire = false;
    manager->GameUpdate();
    EXPECT_FALSE(manager->GetInput(InputType::Fire).Valid);
    EXPECT_TRUE(manager->GetInput<bool>(InputType::Fire, true));  // the default
    // Rotate was written in this refresh but holds a Vector2; asking for another type throws
    // instead of falling back to the default.
    EXPECT_THROW(manager->GetInput<float>(InputType::Rotate, 0.0f), std::logic_error);
}

TEST_F(InputManagerTest, DisabledGroupsIgnoreThePreset) {
    InputManager* manager = MakeManager();
    // The preset still writes Fire, but a disabled record does not take the value. Rotate is
    // outside this group and is filled as before.
    manager->EnableInputGroup(InputGroup::Character, false);
    manager->GameUpdate();
    EXPECT_FALSE(manager->GetInput(InputType::Fire).Valid);
    EXPECT_TRUE(manager->GetInput(InputType::Rotate).Valid);

    // None covers no record, so disabling it changes nothing.
    manager->EnableInputGroup(InputGroup::None, false);
    EXPECT_TRUE(manager->GetInput(InputType::Rotate).Enabled);
    manager->EnableInputGroup(InputGroup::All, false);
    for (const Input& record : manager->GetInputArray()) EXPECT_FALSE(record.Enabled);
    manager->EnableInputGroup(InputGroup::CameraMove, true);
    EXPECT_TRUE(manager->GetInput(InputType::Aim).Enabled);
    EXPECT_FALSE(manager->GetInput(InputType::Fire).Enabled);
    // Groups add up: Aim came back with CameraMove, the weapon choice comes back with Character,
    // and InputLast is in neither.
    manager->EnableInputGroup(InputGroup::Character, true);
    EXPECT_TRUE(manager->GetInput(InputType::ChooseWeapon).Enabled) << "the weapon choice is the character's";
    EXPECT_FALSE(manager->GetInput(InputType::InputLast).Enabled);
}

TEST_F(InputManagerTest, WritingThePresetKindSwitchesAtTheNextRefresh) {
    InputManager* manager = MakeManager();
    manager->InputPreset = ::InputPreset::FPS;
    manager->GameUpdate();
    EXPECT_EQ(manager->GetInputPresetCurrent(), fps);
    // The switch comes before the refresh within one GameUpdate, so the new preset already runs in
    // that same call.
    EXPECT_EQ(fps->refreshes, 1);

    manager->InputPreset = ::InputPreset::Orbit;  // no such component: FPS keeps running
    manager->GameUpdate();
    manager->GameUpdate();
    EXPECT_EQ(manager->GetInputPresetCurrent(), fps);
    EXPECT_EQ(manager->InputPreset, ::InputPreset::Orbit);
    EXPECT_EQ(fps->refreshes, 3);

    // Asking through the method for a kind that has no component leaves the field at its former
    // value, Orbit.
    manager->SetInputPreset(::InputPreset::RTS);
    EXPECT_EQ(manager->InputPreset, ::InputPreset::Orbit);
}

TEST_F(InputManagerTest, AManagerWithoutAPresetReportsOnceAndLeavesTheRecordsEmpty) {
    LogCapture log;
    // The test made no manager, so Instance() has to supply one, placed under the camera object
    // and without a preset beside it.
    InputManager* manager = InputManager::Instance();
    EXPECT_EQ(manager->gameObject()->name(), "CameraInput");
    EXPECT_EQ(manager->transform()->parent()->gameObject()->name(), "GameCamera");
    manager->GameUpdate();
    manager->GameUpdate();
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_FALSE(manager->GetInput(InputType::Move).Valid);
}

TEST(InputFilterTest, AConstantSampleRisesThroughTheWeightsOfTheNewestNine) {
    InputFilter filter(10, 0.6f);
    filter.Reset(Vector2::zero);
    // Weights fall by 0.6 from the newest sample back: 1, 0.6, 0.36 and so on, nine of them adding
    // up to 2.474806. One sample of 1 over zeros gives 1 / 2.474806 = 0.404072, two give 1.6 /
    // 2.474806 = 0.646515.
    const float expected[] = {0.404072f, 0.646515f, 0.791981f};
    for (float e : expected) {
        filter.AddSample({1, 0});
        EXPECT_NEAR(filter.GetValue().x, e, 1e-5f);
    }
    for (int k = 4; k <= 8; ++k) {
        filter.AddSample({1, 0});
        EXPECT_LT(filter.GetValue().x, 1.0f);
    }
    filter.AddSample({1, 0});
    EXPECT_FLOAT_EQ(filter.GetValue().x, 1.0f);  // the tenth stored sample never counts

    PositionFilter position(2, 0.5f);
    position.AddSample({2, 4, 6});
    EXPECT_EQ(position.GetValue(), Vector3(2, 4, 6));
    // The reset does not show in GetValue, which still returns what the last sample produced.
    position.Reset({0, 0, 0});
    EXPECT_EQ(position.GetValue(), Vector3(2, 4, 6));
}

}  // namespace
