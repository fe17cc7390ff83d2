/*
 * Ties a slider to the stored far clip in both directions: ChangeValue passes the player's moves
 * to QualityManager, and UpdateSlider brings the stored value back on enabling and on each
 * updateQuality event. The settingRange flag mutes ChangeValue while Awake sets the limits.
 */
#include "ui/quality_slider.h"

#include "core/quality_manager.h"

using namespace engine;

void QualitySlider::Awake() {
    slider = GetComponentInChildren<Slider>(true);
    if (Slider* found = slider.Get()) {
        // The range may move the value; that is no choice of the player's to store.
        settingRange = true;
        found->SetMaxValue(static_cast<float>(QualityManager::MaxFarClipPlane));
        found->SetMinValue(static_cast<float>(QualityManager::MinFarClipPlane));
        settingRange = false;
    }
    subscription = QualityManager::updateQuality.Subscribe([this] { UpdateSlider(); }, this);
}

void QualitySlider::OnDestroy() { QualityManager::updateQuality.Unsubscribe(subscription); }

void QualitySlider::OnEnable() { UpdateSlider(); }

void QualitySlider::UpdateSlider() {
    // Set without notice, or a refresh would return through ChangeValue as if the player had moved
    // the slider.
    if (Slider* found = slider.Get()) found->SetValueWithoutNotify(static_cast<float>(QualityManager::FarClipPlane()));
}

void QualitySlider::ChangeValue(float value) {
    if (settingRange) return;
    if (ApplyNow) {
        QualityManager::Instance().ChangeCameraCliping(value);
    } else {
        // The cast drops the fraction: 349.9 is stored as 349.
        QualityManager::SetFarClipPlane(static_cast<int>(value));
    }
}

void QualitySlider::Describe(TypeBuilder<QualitySlider>& t) {
    t.Field("ApplyNow", &QualitySlider::ApplyNow);
    t.Method("ChangeValue", &QualitySlider::ChangeValue);
}

ENGINE_TYPE(QualitySlider, engine::Behaviour)
