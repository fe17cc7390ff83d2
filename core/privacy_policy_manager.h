// The first scene's privacy gate: accepted once, then always straight on to the menu.
#pragma once

#include "platform/engine.h"

#include <string>
#include <string_view>

namespace Velmora::Top::Common::PrivacyPolicy {

class PrivacyPolicyManager : public engine::Behaviour {
public:
    // A stored integer written straight into the store; only 1 counts as true.
    class PrivacyPolicyPrefs {
    public:
        static bool GetBool(std::string_view key);
        static void SetBool(std::string_view key, bool state);
    };

    std::string privacyPolicyAcceptedKey = "PrivacyPolicyAcceptedKey";
    std::string mainSceneName = "Menu";
    // Empty in the scene means the project settings' address.
    std::string policyLink;

    void Awake() override;

    // Bound to the gate's buttons.
    void LoadMainScene();
    void ShowPrivatePolicyClicked();
    void AcceptButtonClicked();
    // Leaves the game: on a phone from Android 8 (API level 26) on, the task moves to the back
    // and the game keeps running; below that, and off a phone, it quits.
    void CloseButtonClicked();

    static void Describe(engine::TypeBuilder<PrivacyPolicyManager>& t);
};

}  // namespace Velmora::Top::Common::PrivacyPolicy
