/*
 * Runs the opening wait as a coroutine and then changes scene, with a stored key choosing the
 * length of the wait.
 */
#include "core/splash.h"

#include "platform/prefs.h"

using namespace engine;

void Splash::Start() {
    StartCoroutine(WaitAndLoad());
}

Routine Splash::WaitAndLoad() {
    if (Prefs::HasKey("first_time")) {
        co_await WaitForSeconds(4);
    } else {
        co_await WaitForSeconds(timeLoad);
        // Written after the wait, so a run ended during it still counts as the first.
        Prefs::SetInt("first_time", 1);
        Prefs::Save();
    }
    SceneManager::LoadScene("Menu");
}

void Splash::Describe(TypeBuilder<Splash>& t) {
    t.Field("timeLoad", &Splash::timeLoad);
}

ENGINE_TYPE(Splash, engine::Behaviour)
