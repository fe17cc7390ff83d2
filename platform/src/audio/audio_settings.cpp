/*
 * Passes clock and output queries to the AudioSystem; the wish for output is a separate
 * process-wide flag that starts false and is only stored here.
 */
#include "platform/audio/audio_settings.h"

#include "platform/src/audio/audio_system.h"

namespace engine {

namespace {
bool outputWanted = false;
}

double AudioSettings::dspTime() { return Runtime::Current().System<AudioSystem>().dspTime(); }
void AudioSettings::SetOutputEnabled(bool enabled) { outputWanted = enabled; }
bool AudioSettings::outputEnabled() { return outputWanted; }
bool AudioSettings::hasOutput() { return Runtime::Current().System<AudioSystem>().hasOutput(); }

}  // namespace engine
