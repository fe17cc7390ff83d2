/*
 * Registers the component and names its two fields for the engine's type description.
 */
#include "hero/stuff_helper.h"

using namespace engine;

void StuffHelper::Describe(TypeBuilder<StuffHelper>& t) {
    t.Field("HatPlaceholder", &StuffHelper::HatPlaceholder);
    t.Field("DefaultClotheses", &StuffHelper::DefaultClotheses);
}

ENGINE_TYPE(StuffHelper, Component)
