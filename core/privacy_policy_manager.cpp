#include "core/privacy_policy_manager.h"

#include "core/privacy_policy_link.h"
#include "platform/android.h"
#include "platform/prefs.h"

#include <vector>

using namespace engine;

namespace Velmora::Top::Common::PrivacyPolicy {

bool PrivacyPolicyManager::PrivacyPolicyPrefs::GetBool(std::string_view key) {
    return Prefs::GetInt(key) == 1;
}

void PrivacyPolicyManager::PrivacyPolicyPrefs::SetBool(std::string_view key, bool state) {
    Prefs::SetInt(key, state ? 1 : 0);
    Prefs::Save();
}

namespace {

// From this Android version on, closing sends the game to the background instead of quitting.
constexpr int kMoveToBackApiLevel = 26;

}  // namespace

void PrivacyPolicyManager::Awake() {
    if (policyLink.empty()) policyLink = PrivacyPolicyLink();
    if (!PrivacyPolicyPrefs::GetBool(privacyPolicyAcceptedKey)) return;
    LoadMainScene();
    // The switch comes at the end of the frame: the gate's screen, the rest of this scene, is
    // switched off before it wakes so that it never shows.
    const std::vector<GameObject*> roots = gameObject()->scene()->GetRootGameObjects();
    for (GameObject* root : roots) {
        if (root != transform()->root()->gameObject()) root->SetActive(false);
    }
}

void PrivacyPolicyManager::LoadMainScene() {
    SceneManager::LoadScene(mainSceneName);
}

void PrivacyPolicyManager::ShowPrivatePolicyClicked() {
    Application::OpenURL(policyLink);
}

void PrivacyPolicyManager::AcceptButtonClicked() {
    PrivacyPolicyPrefs::SetBool(privacyPolicyAcceptedKey, true);
    LoadMainScene();
}

void PrivacyPolicyManager::CloseButtonClicked() {
    if (Application::platform() == RuntimePlatform::Android && Android::Current().SDK_INT() >= kMoveToBackApiLevel) {
        Android::Current().moveTaskToBack(true);
        return;
    }
    Application::Quit();
}

void PrivacyPolicyManager::Describe(TypeBuilder<PrivacyPolicyManager>& t) {
    t.Field("privacyPolicyAcceptedKey", &PrivacyPolicyManager::privacyPolicyAcceptedKey);
    t.Field("mainSceneName", &PrivacyPolicyManager::mainSceneName);
    t.Field("policyLink", &PrivacyPolicyManager::policyLink);
    t.Method("LoadMainScene", &PrivacyPolicyManager::LoadMainScene);
    t.Method("ShowPrivatePolicyClicked", &PrivacyPolicyManager::ShowPrivatePolicyClicked);
    t.Method("AcceptButtonClicked", &PrivacyPolicyManager::AcceptButtonClicked);
    t.Method("CloseButtonClicked", &PrivacyPolicyManager::CloseButtonClicked);
}

}  // namespace Velmora::Top::Common::PrivacyPolicy

ENGINE_TYPE(Velmora::Top::Common::PrivacyPolicy::PrivacyPolicyManager, engine::Behaviour)
