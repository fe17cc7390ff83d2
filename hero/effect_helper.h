// The scene's shared effect objects of the hero's powers: the eye beam's pieces, the landing and
// slam-skill effects and the crosshair.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class EffectHelper : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<EffectHelper>& t);

    engine::Ref<engine::GameObject> fireBeam;
    engine::Ref<engine::GameObject> fireBeamImpact;
    engine::Ref<engine::GameObject> fireBeamStart;
    engine::Ref<engine::GameObject> effectGround;
    engine::Ref<engine::GameObject> effectSlamSkill;
    engine::Ref<engine::RectTransform> crosshairRec;
};
