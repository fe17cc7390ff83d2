/*
 * Registers the marker type with the engine and exposes its debug flag and pedestrian mix by name.
 */
#include "vehicles/civilian_weight_object.h"

namespace Game::Traffic {

void CivilianWeightObject::Describe(engine::TypeBuilder<CivilianWeightObject>& t) {
    t.Field("IsDebug", &CivilianWeightObject::IsDebug);
    t.Field("Distribution", &CivilianWeightObject::Distribution);
}

}  // namespace Game::Traffic

ENGINE_TYPE(Game::Traffic::CivilianWeightObject, engine::Behaviour)
