// A preset button of the settings panel: shows its on-state object while its preset is the
// current one, and its click chooses the preset.
#pragma once

#include "core/quality_manager.h"
#include "platform/engine.h"

class QualityButton : public engine::Behaviour {
public:
    // Whether a click applies the preset now or only stores it for the next scene start.
    bool ApplyNow = false;
    QualityLvls QualityLvl = QualityLvls::Low;
    engine::Ref<engine::GameObject> OnStateObject;
    engine::Ref<engine::GameObject> OffStateObject;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

    void UpdateButtonState();
    // The button's click.
    void SetQualityLvl();

    static void Describe(engine::TypeBuilder<QualityButton>& t);

private:
    engine::EventToken subscription = 0;
};
