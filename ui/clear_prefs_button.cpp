/*
 * Exposes a click method that empties the preferences store at once, without asking first.
 */
#include "ui/clear_prefs_button.h"

#include "platform/prefs.h"

void ClearPrefsButton::Click() { engine::Prefs::DeleteAll(); }

void ClearPrefsButton::Describe(engine::TypeBuilder<ClearPrefsButton>& t) { t.Method("Click", &ClearPrefsButton::Click); }

ENGINE_TYPE(ClearPrefsButton, engine::Behaviour)
