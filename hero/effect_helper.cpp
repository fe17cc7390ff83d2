/*
 * Registers the component type and binds six object references to their field names; it runs no
 * logic of its own and only makes them reachable.
 */
#include "hero/effect_helper.h"

using namespace engine;

ENGINE_TYPE(EffectHelper, Behaviour)

void EffectHelper::Describe(TypeBuilder<EffectHelper>& t) {
    t.Field("fireBeam", &EffectHelper::fireBeam);
    t.Field("fireBeamImpact", &EffectHelper::fireBeamImpact);
    t.Field("fireBeamStart", &EffectHelper::fireBeamStart);
    t.Field("effectGround", &EffectHelper::effectGround);
    t.Field("effectSlamSkill", &EffectHelper::effectSlamSkill);
    t.Field("crosshairRec", &EffectHelper::crosshairRec);
}
