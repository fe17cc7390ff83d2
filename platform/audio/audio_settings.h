// The audio clock and the choice of output.
#pragma once

namespace engine {

class AudioSettings {
public:
    // Seconds of audio played since the runtime started; scheduled plays use it.
    static double dspTime();
    // Whether the next runtime opens the sound device; off, it uses the silent null device.
    // The windowed game turns it on; headless runs and tests leave it off.
    static void SetOutputEnabled(bool enabled);
    static bool outputEnabled();
    // True when sound reaches a device.
    static bool hasOutput();
};

}  // namespace engine
