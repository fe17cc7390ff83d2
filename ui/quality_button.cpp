/*
 * Keeps the on and off objects opposite to each other by comparing the button's preset with the
 * current one. The comparison is repeated on each updateQuality event and whenever the button is
 * enabled.
 */
#include "ui/quality_button.h"

using namespace engine;

void QualityButton::Awake() {
    // The callback captures this, so the token is kept for OnDestroy to unsubscribe before the
    // object is gone.
    subscription = QualityManager::updateQuality.Subscribe([this] { UpdateButtonState(); }, this);
}

void QualityButton::OnDestroy() { QualityManager::updateQuality.Unsubscribe(subscription); }

void QualityButton::OnEnable() { UpdateButtonState(); }

void QualityButton::UpdateButtonState() {
    const bool current = QualityLvl == QualityManager::QualityLvl();
    if (GameObject* on = OnStateObject.Get()) on->SetActive(current);
    if (GameObject* off = OffStateObject.Get()) off->SetActive(!current);
}

void QualityButton::SetQualityLvl() { QualityManager::ChangeQuality(QualityLvl, ApplyNow); }

void QualityButton::Describe(TypeBuilder<QualityButton>& t) {
    t.Field("ApplyNow", &QualityButton::ApplyNow);
    t.Field("QualityLvl", &QualityButton::QualityLvl);
    t.Field("OnStateObject", &QualityButton::OnStateObject);
    t.Field("OffStateObject", &QualityButton::OffStateObject);
    t.Method("SetQualityLvl", &QualityButton::SetQualityLvl);
}

ENGINE_TYPE(QualityButton, engine::Behaviour)
