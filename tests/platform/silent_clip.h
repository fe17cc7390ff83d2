// A silent clip for tests that need sounds to play for a known time.
#pragma once

#include "platform/audio.h"

#include <cstdint>
#include <string>

namespace engine::testing {

// A silent mono clip of `seconds` at 1000 Hz.
inline AudioClip* SilentClip(const std::string& name, float seconds) {
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const std::string data(static_cast<std::size_t>(seconds * 1000) * 2, '\0');
    const std::string wav = "RIFF" + u32(static_cast<std::uint32_t>(36 + data.size())) + "WAVE" + "fmt " + u32(16) +
                            u16(1) + u16(1) + u32(1000) + u32(2000) + u16(2) + u16(16) + "data" +
                            u32(static_cast<std::uint32_t>(data.size())) + data;
    return AudioClip::FromWav(wav, name, name + ".wav");
}

}  // namespace engine::testing
