/*
 * Tests the controls that edit the stored graphics quality: preset buttons, the view distance
 * slider and the traffic density slider. Controls and tests meet in QualityManager's static
 * values: a control writes them, and the listening controls redraw when an update is announced.
 * The builders therefore wire a control completely before switching it on, because it reads the
 * stored values as it comes alive. Camera, quality manager and traffic are made only by the tests
 * that check what is applied to them.
 */
#include "tests/core/quality_fixture.h"

#include "ui/quality_button.h"
#include "ui/quality_slider.h"
#include "ui/traffic_slider.h"

#include "platform/ui.h"

#include <gtest/gtest.h>

#include <array>

using namespace engine;

namespace {

class QualityControlsTest : public core_testing::QualityTest {
protected:
    // The level and both state objects must be set before activation, because the button chooses
    // which object to show when it is enabled.
    QualityButton* MakeButton(QualityLvls lvl) {
        auto* button = Add<QualityButton>("Preset");
        button->QualityLvl = lvl;
        button->OnStateObject = GameObject::Create("On", button->transform());
        button->OffStateObject = GameObject::Create("Off", button->transform());
        button->gameObject()->SetActive(true);
        return button;
    }
    // Both objects are checked, so a button showing both states or neither does not count as on.
    static bool ShowsOn(const QualityButton* button) {
        return button->OnStateObject->activeSelf() && !button->OffStateObject->activeSelf();
    }
    // The slider below the control's object, as in the settings panel.
    QualitySlider* MakeFarClipSlider(bool applyNow) {
        auto* control = Add<QualitySlider>("FarClip");
        control->ApplyNow = applyNow;
        // The control is not handed this slider; it finds it among its children, which the far
        // clip test confirms through control->slider.
        auto* slider = GameObject::Create("Slider", control->transform())->AddComponent<Slider>();
        // Passes each change of the slider to the control. The captured pointer stays valid as
        // long as the slider does, since the slider is the control's child.
        slider->onValueChanged.AddListener([control](float value) { control->ChangeValue(value); });
        control->gameObject()->SetActive(true);
        return control;
    }
    Slider* MakeDensitySlider() {
        GameObject* object = GameObject::Create("Density");
        object->SetActive(false);
        auto* slider = object->AddComponent<Slider>();
        // The range is set before TrafficSlider joins. With the default range of 0 to 1, a value
        // such as 7.9 would be cut to 1.
        slider->SetMinValue(3);
        slider->SetMaxValue(10);
        object->AddComponent<TrafficSlider>();
        object->SetActive(true);
        return slider;
    }
};

TEST_F(QualityControlsTest, AfterAnyPresetOnlyTheLowButtonShowsItsOnState) {
    std::array<QualityButton*, 4> buttons{};
    for (int i = 0; i < 4; ++i) buttons[i] = MakeButton(static_cast<QualityLvls>(i));
    QualityManager::SetQuality(8, 300, false, false);
    EXPECT_TRUE(ShowsOn(buttons[2])) << "level 8 reads High";
    EXPECT_FALSE(ShowsOn(buttons[0]));

    // The button at index 3 is pressed, yet level 6 is stored and the button at index 0 lights up.
    // The lit state follows the stored level, not the button that was pressed.
    buttons[3]->SetQualityLvl();
    EXPECT_EQ(QualityManager::QualityLevel(), 6);
    EXPECT_EQ(QualityManager::FarClipPlane(), 300);
    EXPECT_TRUE(QualityManager::CameraOptimization());
    EXPECT_EQ(QualityManager::CountVehicles(), 3);
    EXPECT_EQ(QualityManager::CountPedestrians(), 3);
    EXPECT_TRUE(ShowsOn(buttons[0]));
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(ShowsOn(buttons[i])) << i;
}

TEST_F(QualityControlsTest, AButtonShowsTheCurrentPresetWhenEnabledAndStopsListeningWhenDestroyed) {
    QualityManager::SetQualityLevel(7);
    QualityButton* mid = MakeButton(QualityLvls::Mid);
    EXPECT_TRUE(ShowsOn(mid));
    mid->gameObject()->SetActive(false);
    // SetQualityLevel only stores the number, so the button has to read it again on being enabled.
    QualityManager::SetQualityLevel(6);
    mid->gameObject()->SetActive(true);
    EXPECT_FALSE(ShowsOn(mid)) << "a store without a set is shown when the button comes back";
    // The count is taken just before Destroy, which takes effect with the following frame. The
    // event is static and outlives the button, so a listener left behind would be called on a dead
    // object.
    const std::size_t listeners = QualityManager::updateQuality.size();
    Destroy(mid->gameObject());
    Step(1);
    EXPECT_EQ(QualityManager::updateQuality.size(), listeners - 1);
}

// A fresh slider runs from 0 to 1: moving its range moves its value, which stores nothing.
TEST_F(QualityControlsTest, TheFarClipSliderRunsFrom150To650AndShowsTheStoredValue) {
    QualityManager::SetFarClipPlane(420);
    QualitySlider* control = MakeFarClipSlider(false);
    ASSERT_NE(control->slider.Get(), nullptr);
    EXPECT_FLOAT_EQ(control->slider->minValue(), 150.0f);
    EXPECT_FLOAT_EQ(control->slider->maxValue(), 650.0f);
    EXPECT_FLOAT_EQ(control->slider->value(), 420.0f);
    // Raising the minimum to 150 pushes the fresh slider's value up to 150. Had that change been
    // stored, 150 would stand here instead of 420.
    EXPECT_EQ(QualityManager::FarClipPlane(), 420);
    QualityManager::SetQuality(6, 300, false, true);
    EXPECT_FLOAT_EQ(control->slider->value(), 300.0f);
}

TEST_F(QualityControlsTest, TheFarClipSliderAppliesNowOrOnlyStores) {
    MakeCamera();
    MakeManager();
    Step(1);
    QualitySlider* later = MakeFarClipSlider(false);
    // The fraction is cut, not rounded: 401.9 is stored as 401.
    later->slider->SetValue(401.9f);
    EXPECT_EQ(QualityManager::FarClipPlane(), 401);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 150.0f) << "stored for the next scene start";

    QualitySlider* now = MakeFarClipSlider(true);
    now->slider->SetValue(512.5f);
    EXPECT_EQ(QualityManager::FarClipPlane(), 512);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 512.0f);
    EXPECT_FALSE(RenderSettings::fog()) << "level 6";
}

TEST_F(QualityControlsTest, ApplyingNowWithoutAManagerIsRefused) {
    QualitySlider* now = MakeFarClipSlider(true);
    // Any standard exception will do. The call goes straight to the control, and no MakeManager
    // call came before it.
    EXPECT_THROW(now->ChangeValue(300), std::exception);
}

TEST_F(QualityControlsTest, TheDensitySliderSetsBothCapsToItsWholeValue) {
    auto* traffic = MakeTraffic();
    Slider* slider = MakeDensitySlider();
    // 7.9 is cut to 7, and the running traffic manager receives it together with the store.
    slider->SetValue(7.9f);
    EXPECT_EQ(QualityManager::CountVehicles(), 7);
    EXPECT_EQ(QualityManager::CountPedestrians(), 7);
    EXPECT_EQ(traffic->MaxCountVehicles, 7);
    EXPECT_EQ(traffic->MaxCountPedestrians, 7);

    // The static call does not go through the slider, which follows by listening and lands on its
    // maximum of 10.
    TrafficSlider::ChangeDensity(10);
    EXPECT_EQ(traffic->MaxCountVehicles, 10);
    EXPECT_EQ(traffic->MaxCountPedestrians, 10);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
}

TEST_F(QualityControlsTest, TheDensitySliderShowsThePedestrianCapOnItsFirstFrame) {
    // Two different caps show which one the slider reads: 4 means pedestrians, and 9 would mean
    // vehicles.
    QualityManager::SetCountPedestrians(4);
    QualityManager::SetCountVehicles(9);
    Slider* slider = MakeDensitySlider();
    Step(1);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    EXPECT_EQ(QualityManager::CountVehicles(), 9) << "showing the value changes no cap";
    // No frame runs between this store and the check, so the slider must follow at once.
    QualityManager::SetCountPedestrians(6);
    EXPECT_FLOAT_EQ(slider->value(), 6.0f);
}

}  // namespace
