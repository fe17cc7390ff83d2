/*
 * Only exposes `Panels` to the engine; it has no behaviour.
 */
#include "ui/ui_set_up_helper.h"

using namespace engine;

void UISetUpHelper::Describe(TypeBuilder<UISetUpHelper>& t) { t.Field("Panels", &UISetUpHelper::Panels); }

ENGINE_TYPE(UISetUpHelper, Component)
