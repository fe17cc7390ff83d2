/*
 * Looks up the scene's upgrade manager on demand and registers its panel list by name.
 */
#include "ui/upgrade_manager.h"

using namespace engine;

UpgradeManager* UpgradeManager::Instance() { return instance.GetOrFind(); }

void UpgradeManager::Describe(TypeBuilder<UpgradeManager>& t) { t.Field("Panels", &UpgradeManager::Panels); }

ENGINE_TYPE(UpgradeManager, Behaviour)
