/*
 * Gives cutscene actions their shared ending and their link to the manager.
 */
#include "quests/cutscene.h"

#include "quests/cutscene_manager.h"

using namespace engine;

ENGINE_TYPE(Cutscene, Behaviour)

void Cutscene::Describe(TypeBuilder<Cutscene>& t) {
    t.Field("Name", &Cutscene::Name);
    t.Field("IsMainAction", &Cutscene::IsMainAction);
}

void Cutscene::Init(CutsceneManager* manager) { mainManager = manager; }

void Cutscene::EndScene(bool isCheck) {
    if (!IsPlaying) return;
    // Cleared before the calls below, so a nested EndScene returns at once and the manager's check
    // sees this action as ended.
    IsPlaying = false;
    Stopped();
    if (isCheck && mainManager) mainManager->CheckFrame(this);
}
