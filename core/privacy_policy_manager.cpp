#include "core/privacy_policy_manager.h"

#include "core/privacy_policy_link.h"
#include "platform/prefs.h"

using namespace engine;

namespace Velmora::Top::Common::PrivacyPolicy {

bool PrivacyPolicyManager::PrivacyPolicyPrefs::GetBool(std::string_view key) {
    return Prefs::GetInt(key) == 1;
}

void PrivacyPolicyManager::PrivacyPolicyPrefs::SetBool(std::string_view key, bool state) {
    Prefs::SetInt(key, state ? 1 : 0);
    Prefs::Save();
}

void PrivacyPolicyManager::Awake() {
    if (policyLink.empty()) policyLink = PrivacyPolicyLink();
    if (PrivacyPolicyPrefs::GetBool(privacyPolicyAcceptedKey)) LoadMainScene();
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
