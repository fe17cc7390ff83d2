/*
 * Shows a consent panel until it is confirmed and keeps the answer in the profile. Awake hides the
 * panel, and Start shows it only when the device test has run and no confirmation is stored;
 * otherwise it switches the whole object off. Confirming hides the panel at once, but the object
 * stays active until the accept sound has played, because its coroutine then unmutes the music and
 * switches the object off.
 */
#include "core/privacy_view_controller.h"

#include "core/base_profile.h"
#include "core/privacy_policy_link.h"
#include "core/sound_manager.h"
#include "core/system_settings_list.h"

using namespace engine;

namespace {

constexpr std::string_view kConfirmedKey = "PPConfirmed";

}  // namespace

void PrivacyViewController::Awake() {
    if (m_Link.empty()) m_Link = PrivacyPolicyLink();
    ShowPanel(false);
}

void PrivacyViewController::Start() {
    using Game::GlobalComponent::SystemSettingsList;
    const bool detected = BaseProfile::ResolveValue(EnumName(SystemSettingsList::PerformanceDetected), false);
    const bool confirmed = BaseProfile::ResolveValue(kConfirmedKey, false);
    if (detected && !confirmed) {
        MuteMusic();
        ShowPanel(true);
    } else {
        gameObject()->SetActive(false);
    }
}

void PrivacyViewController::OnDestroy() {
    StopAllCoroutines();
    // If the object is destroyed while the panel shows or the accept sound plays, the unmute in
    // Accept is not reached, so the mute is lifted here.
    if (SoundManager::instance().MusicMuted()) UnmuteMusic();
}

void PrivacyViewController::ShowPanel(bool value) {
    if (!m_CanvasGroup) return;
    m_CanvasGroup->alpha = value ? 1.0f : 0.0f;
    m_CanvasGroup->interactable = value;
    m_CanvasGroup->blocksRaycasts = value;
}

void PrivacyViewController::OpenLink() {
    Application::OpenURL(m_Link);
    Send("OpenLink");
}

void PrivacyViewController::Confirm() {
    // Stored first, so the answer holds even if the scene goes before the sound ends.
    BaseProfile::StoreValue(true, kConfirmedKey);
    ShowPanel(false);
    StartCoroutine(Accept());
    Send("Confirmed");
}

Routine PrivacyViewController::Accept() {
    // Without a clip the wait below is 0 seconds, and the music comes back almost at once.
    SoundManager::PlaySoundAtPosition(m_AcceptSound, transform()->position(), SoundType::Sound);
    // Real seconds: the sound plays out even while play is paused.
    co_await WaitForSecondsRealtime(m_AcceptSound ? m_AcceptSound->length() : 0.0f);
    UnmuteMusic();
    gameObject()->SetActive(false);
}

void PrivacyViewController::MuteMusic() {
    SoundManager::instance().SetMusicMuted(true);
}

void PrivacyViewController::UnmuteMusic() {
    SoundManager::instance().SetMusicMuted(false);
}

void PrivacyViewController::Send(std::string_view value) {
    if (policyEventSender) policyEventSender("PPolicy", value);
}

void PrivacyViewController::Describe(TypeBuilder<PrivacyViewController>& t) {
    t.Field("m_Link", &PrivacyViewController::m_Link);
    t.Field("m_CanvasGroup", &PrivacyViewController::m_CanvasGroup);
    t.Field("m_AcceptSound", &PrivacyViewController::m_AcceptSound);
    t.Method("ShowPanel", &PrivacyViewController::ShowPanel);
    t.Method("OpenLink", &PrivacyViewController::OpenLink);
    t.Method("Confirm", &PrivacyViewController::Confirm);
    t.Method("MuteMusic", &PrivacyViewController::MuteMusic);
    t.Method("UnmuteMusic", &PrivacyViewController::UnmuteMusic);
}

ENGINE_TYPE(PrivacyViewController, engine::Behaviour)
