// The softer consent panel of a later scene: once the first-run device test has run, it asks
// once for a confirmation of the privacy policy, with the music muted while it shows.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <string>
#include <string_view>

class PrivacyViewController : public engine::Behaviour {
public:
    // Analytics live in a subsystem above this one, which fills this slot when it starts; it
    // sends (AM, "PPolicy", value). Until then the panel's events are dropped, as they are when
    // no analytics hub is registered.
    using PolicyEventSender = void (*)(std::string_view valueName, std::string_view value);
    static void SetPolicyEventSender(PolicyEventSender sender) { policyEventSender = sender; }

    // Empty in the scene means the project settings' address.
    std::string m_Link;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::AudioClip* m_AcceptSound = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A hidden panel neither shows, reacts nor catches the pointer.
    void ShowPanel(bool value);
    // Bound to the panel's buttons.
    void OpenLink();
    void Confirm();
    void MuteMusic();
    void UnmuteMusic();

    static void Describe(engine::TypeBuilder<PrivacyViewController>& t);

private:
    engine::Routine Accept();
    static void Send(std::string_view value);

    static inline PolicyEventSender policyEventSender = nullptr;
};
