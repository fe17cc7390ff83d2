/*
 * Picks a random station when switched on and plays it through the music object's source. Update
 * turns releases of the axis into station changes: the old station's time and clip position are
 * stored, then the new one works out its place from its own stored values. FixedUpdate watches for
 * the source falling silent and starts another clip. All of this depends on isPlay and on an index
 * into Stations, which must not be empty while the radio plays.
 */
#include "core/radio_manager.h"

#include "core/background_music.h"
#include "input/controls.h"

#include <algorithm>

using namespace engine;

void RadioStation::Describe(TypeBuilder<RadioStation>& t) {
    t.Field("Name", &RadioStation::Name);
    t.Field("LogoSprite", &RadioStation::LogoSprite);
    t.Field("AudioClips", &RadioStation::AudioClips);
    t.Field("CurrentClipIndex", &RadioStation::CurrentClipIndex);
    t.Field("StationEnabled", &RadioStation::StationEnabled);
    t.Field("LastTime", &RadioStation::LastTime);
    t.Field("LastClipTime", &RadioStation::LastClipTime);
}

void RadioManager::Describe(TypeBuilder<RadioManager>& t) {
    t.Field("RadioPanel", &RadioManager::RadioPanel);
    t.Field("RadioLogoImage", &RadioManager::RadioLogoImage);
    t.Field("RadioNameText", &RadioManager::RadioNameText);
    t.Field("Stations", &RadioManager::Stations);
    t.Field("BlockRadio", &RadioManager::BlockRadio);
}

namespace {

// The station's current clip; none when its index is out of its list.
AudioClip* CurrentClip(const RadioStation& station) {
    // The index is a described field and may not fit the list, so it is checked before use.
    // Callers test the result as well, since an entry can be an empty reference.
    const int i = station.CurrentClipIndex;
    if (i < 0 || i >= static_cast<int>(station.AudioClips.size())) return nullptr;
    return station.AudioClips[static_cast<std::size_t>(i)].Get();
}

}  // namespace

void RadioManager::Awake() { place.Register(this); }

void RadioManager::OnDestroy() { place.Clear(this); }

void RadioManager::EnableRadio() {
    // An empty list must stop here: the random index would have no station to point at, and the
    // station steps divide by the count.
    if (BlockRadio || Stations.empty()) return;
    BackgroundMusic* music = BackgroundMusic::instance();
    AudioSource* source = music ? music->GetAudioSource() : nullptr;
    // Without the music object there is nothing to play on.
    if (!source) return;
    if (RadioPanel) RadioPanel->SetActive(true);
    isPlay = true;
    // Set before EnableStation, because TurnClipFromPlace does nothing without a source.
    audioSource = source;
    currentRadioIndex = Random::Range(0, static_cast<int>(Stations.size()));
    EnableStation();
}

void RadioManager::DisableRadio() {
    if (!isPlay) return;
    if (RadioPanel) RadioPanel->SetActive(false);
    // While this flag stayed set, the next fixed step would find the source silent and start
    // another clip.
    isPlay = false;
    if (audioSource && audioSource->isPlaying()) audioSource->Stop();
}

void RadioManager::NextStation() {
    DisableStation();
    currentRadioIndex = (currentRadioIndex + 1) % static_cast<int>(Stations.size());
    EnableStation();
}

void RadioManager::PrevStation() {
    DisableStation();
    const int count = static_cast<int>(Stations.size());
    // Adding count - 1 instead of subtracting 1 keeps the dividend from going negative: from
    // station 0 of 4, (0 + 3) % 4 gives 3.
    currentRadioIndex = (currentRadioIndex + count - 1) % count;
    EnableStation();
}

// Must run before the index moves, since it writes to the station being left; EnableStation later
// measures the absence from these two values.
void RadioManager::DisableStation() {
    RadioStation& station = Stations[static_cast<std::size_t>(currentRadioIndex)];
    station.LastTime = Time::fixedTime();
    station.LastClipTime = audioSource ? audioSource->time() : 0.0f;
}

void RadioManager::EnableStation() {
    RadioStation& station = Stations[static_cast<std::size_t>(currentRadioIndex)];
    if (RadioLogoImage) RadioLogoImage->sprite = station.LogoSprite;
    if (RadioNameText) RadioNameText->text = station.Name;
    // A station without clips still shows its logo and name, but the source is stopped so that the
    // previous station is not heard under them.
    if (station.AudioClips.empty()) {
        TurnClipFromPlace(0, true);
        return;
    }
    const float elapsed = Time::fixedTime() - station.LastTime;
    const AudioClip* clip = CurrentClip(station);
    const float remaining = (clip ? clip->length() : 0.0f) - station.LastClipTime;
    float offset = 0;
    // The old clip goes on only if it would still be running with ClipOffset to spare. A 200 s
    // clip left at 60 s has 140 s remaining: after 40 s away it resumes at 100 s, while after 139
    // s the sum is 140.5 and a new clip is picked. A missing clip counts as length 0 and so also
    // leads to a new pick.
    if (elapsed + ClipOffset < remaining) {
        offset = elapsed + station.LastClipTime;
        if (station.StationEnabled) {
            TurnClipFromPlace(offset, false);
            return;
        }
    }
    // Also reached on the first visit to a station, where a nonzero offset is carried over to the
    // new clip; with offset 0 the place is random.
    PickNewClip(station);
    TurnClipFromPlace(offset, false);
    station.StationEnabled = true;
}

void RadioManager::PickNewClip(RadioStation& station) {
    const int count = static_cast<int>(station.AudioClips.size());
    int index = 0;
    // With fewer than two clips the redraw could never find a different index, so the loop is
    // skipped and a single clip repeats.
    if (count >= 2) {
        do {
            index = Random::Range(0, count);
        } while (index == station.CurrentClipIndex);
    }
    station.CurrentClipIndex = index;
}

void RadioManager::TurnClipFromPlace(float timeOffset, bool isStop) {
    if (!audioSource) return;
    if (isStop) {
        if (audioSource->isPlaying()) audioSource->Stop();
        return;
    }
    AudioClip* clip = CurrentClip(Stations[static_cast<std::size_t>(currentRadioIndex)]);
    if (!clip) return;
    // Clips shorter than ClipOffset give a limit of 0 and start at their beginning.
    const float limit = std::max(0.0f, clip->length() - ClipOffset);
    const float start = timeOffset != 0 ? Mathf::Clamp(timeOffset, 0.0f, limit) : Random::Range(0.0f, limit);
    audioSource->SetClip(clip);
    // A start rewinds the source, so the place is set after it.
    if (!audioSource->isPlaying()) audioSource->Play();
    audioSource->SetTime(start);
}

void RadioManager::Update() {
    if (!isPlay) return;
    const float input = Controls::GetAxis("Radio");
    // A station changes when the control is let go.
    if (input == 0 && prevRadioInput > 0) NextStation();
    if (input == 0 && prevRadioInput < 0) PrevStation();
    prevRadioInput = input;
}

void RadioManager::FixedUpdate() {
    if (isPlay) NextClip();
}

void RadioManager::NextClip() {
    RadioStation& station = Stations[static_cast<std::size_t>(currentRadioIndex)];
    // A clip that follows another starts without a chosen place, unlike one reached by tuning in.
    if (!audioSource || audioSource->isPlaying() || station.AudioClips.empty()) return;
    PickNewClip(station);
    audioSource->SetClip(CurrentClip(station));
    audioSource->Play();
}

ENGINE_TYPE(RadioManager, engine::Behaviour)
ENGINE_TYPE(RadioStation, void)
