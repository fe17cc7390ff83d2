/*
 * Steps the world's sounds once a frame and passes their state to the device. Load reads a clip
 * from disk on first request and keeps it under its name. Activate lists a source, and from then
 * on Render moves it forward with Advance, sends its gain and direction with Output, and drops it
 * once nothing of it plays or is scheduled. Positions are counted here from the frame's unscaled
 * time and not read back from the device, so sources run and end even with no output open. Voice
 * number 0 stands for no voice.
 */
#include "platform/src/audio/audio_system.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/files.h"
#include "platform/src/audio/spatial.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame times add up with rounding; a clip this close to its end has ended.
constexpr double kEndSlack = 1e-7;
}

AudioSystem::AudioSystem(Runtime& runtime) : runtime(runtime) {
    // Room for a busy scene's sounds at once (a fight's shots, blows and blasts), so that one
    // more starting allocates nothing, nor the frame's copy of them.
    constexpr std::size_t kPlayingRoom = 128;
    active.reserve(kPlayingRoom);
    stepping.reserve(kPlayingRoom);
    // Stays null when output is switched off or no device opens; the voice methods check for that.
    if (AudioSettings::outputEnabled()) output = OpenAlOutput::Open();
}

AudioSystem::~AudioSystem() {
    // A source may outlive this object, so it must not go on believing it is listed here.
    for (AudioSource* source : active) source->registered = false;
}

// Null when the file cannot be read; that is not remembered, so the next call tries the disk
// again.
AudioClip* AudioSystem::Load(std::string_view name) {
    if (auto it = clips.find(name); it != clips.end()) return it->second.get();
    const std::string text(name);
    // A clip name is a path inside the audio folder, never outside it.
    const std::filesystem::path relative(text);
    // Compares whole path parts: "music/../x" is refused, while a name such as "a..b" passes.
    if (text.empty() || relative.is_absolute() || std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; })) {
        throw ContentError("audio clip name \"" + text + "\" is not a path inside content/audio");
    }
    const std::string file = runtime.contentDir() + "/audio/" + text + ".wav";
    const std::optional<std::string> bytes = Files::ReadAllText(file);
    if (!bytes) return nullptr;
    AudioClip* clip = AudioClip::FromWav(*bytes, text, file);
    // FromWav keeps the clip with the loose ones; it moves under its name.
    auto it = std::find_if(looseClips.begin(), looseClips.end(), [&](const auto& c) { return c.get() == clip; });
    // Only the owning pointer moves, so the clip's address, already held in clip, stays valid.
    clips.emplace(text, std::move(*it));
    looseClips.erase(it);
    return clip;
}

AudioClip* AudioSystem::Keep(std::unique_ptr<AudioClip> clip) {
    looseClips.push_back(std::move(clip));
    return looseClips.back().get();
}

void AudioSystem::SetPaused(bool value) {
    if (pausedAll == value) return;
    pausedAll = value;
    for (AudioSource* source : active) {
        // A source paused on its own stays paused when the whole system resumes.
        PauseVoice(source->output, value || source->paused);
        for (const AudioSource::Voice& voice : source->oneShots) PauseVoice(voice.output, value || source->paused);
    }
}

void AudioSystem::AddListener(AudioListener& listener) { listeners.push_back(&listener); }
void AudioSystem::RemoveListener(AudioListener& listener) { std::erase(listeners, &listener); }

void AudioSystem::Activate(AudioSource& source) {
    // The flag mirrors membership of the active list, so a source is never listed twice.
    if (source.registered) return;
    source.registered = true;
    active.push_back(&source);
}

void AudioSystem::Deactivate(AudioSource& source) {
    if (!source.registered) return;
    source.registered = false;
    std::erase(active, &source);
}

unsigned AudioSystem::StartVoice(const AudioClip& clip, double offset, bool loop) {
    return output ? output->Start(clip, static_cast<float>(offset), loop) : 0;
}

// Zeroes the caller's number, so stopping the same voice again does nothing.
void AudioSystem::StopVoice(unsigned& voice) {
    if (output && voice) output->Stop(voice);
    voice = 0;
}

void AudioSystem::PauseVoice(unsigned voice, bool paused) {
    if (output && voice) output->SetPaused(voice, paused);
}

void AudioSystem::SeekVoice(unsigned voice, double seconds) {
    if (output && voice) output->SetOffset(voice, static_cast<float>(seconds));
}

bool AudioSystem::Advance(AudioSource& source, double dt, double dspBefore) {
    AudioClip* clip = source.clip();
    // A start that fell inside this frame begins part way in: with the clock going from 10.00 to
    // 10.02 and a start at 10.005, the position is 0.015 s times the speed. The else keeps the
    // frame's time from being added a second time.
    if (source.scheduled && clip && source.startTime < dsp) {
        source.scheduled = false;
        source.playing = true;
        source.position = (dsp - std::max(source.startTime, dspBefore)) * source.speed;
        source.output = StartVoice(*clip, source.position, source.looping);
    } else if (source.playing && !source.paused && clip) {
        source.position += dt * source.speed;
    }
    if (source.playing && clip && source.position >= clip->length() - kEndSlack) {
        if (source.looping && clip->length() > 0) {
            // Carries the overshoot into the next round: a 2 s loop at 2.03 goes on at 0.03. An
            // empty clip cannot loop, as fmod by zero gives no number, so it ends instead.
            source.position = std::fmod(source.position, static_cast<double>(clip->length()));
        } else {
            source.playing = false;
            source.position = 0;
            StopVoice(source.output);
        }
    }
    if (source.playing && !clip) {
        source.playing = false;
        StopVoice(source.output);
    }
    // The voice is stopped here and its entry erased below by the same test, so no entry goes
    // while its device voice still sounds.
    for (AudioSource::Voice& voice : source.oneShots) {
        if (!source.paused) voice.position += dt * source.speed;
        AudioClip* shot = voice.clip.Get();
        if (!shot || voice.position >= shot->length() - kEndSlack) StopVoice(voice.output);
    }
    std::erase_if(source.oneShots, [](const AudioSource::Voice& v) { return !v.clip || v.position >= v.clip->length() - kEndSlack; });
    // A scheduled source is silent but must stay listed, or its start would never come.
    return source.playing || source.scheduled || !source.oneShots.empty();
}

void AudioSystem::Output(AudioSource& source) {
    if (!output) return;
    Vector3 ears;
    Quaternion facing = Quaternion::identity;
    // With several listeners the one added first is heard through.
    if (!listeners.empty()) {
        ears = listeners.front()->transform()->position();
        facing = listeners.front()->transform()->rotation();
    }
    const Vector3 offset = source.transform()->position() - ears;
    // With blend 0.5, near distance 2 and distance 8 the level is 0.5 + 0.5 * 2/8 = 0.625.
    const float level = SpatialGain(source.blend, offset.magnitude(), source.nearDistance, source.farDistance);
    const float gain = source.muted ? 0.0f : source.gain * masterVolume * level;
    // Turned into the listener's own space and cut to unit length, since the gain already carries
    // the distance.
    const Vector3 direction = source.blend > 0 ? (Quaternion::Inverse(facing) * offset).normalized() : Vector3::zero;
    output->Update(source.output, gain, source.speed, direction, source.looping);
    for (const AudioSource::Voice& voice : source.oneShots) output->Update(voice.output, gain * voice.volumeScale, source.speed, direction, false);
}

void AudioSystem::Render() {
    // The audio clock stands still too, so scheduled starts move back by the length of the pause.
    if (pausedAll) return;
    const double dt = runtime.clock().unscaledDeltaTime;
    const double dspBefore = dsp;
    dsp += dt;
    // Deactivate erases from the active list, so the loop walks a copy; the flag test skips
    // sources dropped since it was taken.
    stepping = active;
    for (AudioSource* source : stepping) {
        if (!source->registered) continue;
        const bool sounding = Advance(*source, dt, dspBefore);
        Output(*source);
        if (sounding) continue;
        Deactivate(*source);
        if (source->destroyWhenDone) Destroy(source->gameObject());
    }
}

}  // namespace engine
