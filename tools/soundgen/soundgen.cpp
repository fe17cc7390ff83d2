// Writes the game's short generated sound clips as 16-bit mono WAV files:
//   soundgen content/audio
// The output is the same on every run: noise comes from a fixed-seed generator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A small linear congruential generator, so the noise never depends on the standard library.
class Noise {
public:
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }

private:
    std::uint32_t state = 12345u;
};

using Shape = std::function<double(double t, Noise& noise)>;

std::vector<std::int16_t> Render(double seconds, const Shape& shape) {
    Noise noise;
    const int count = static_cast<int>(seconds * kRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Short fades at both ends keep the clip from clicking.
        const double edge = std::min(1.0, std::min(t, seconds - t) / 0.002);
        const double v = std::clamp(shape(t, noise) * edge, -1.0, 1.0);
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(v * 32000.0));
    }
    return samples;
}

void Put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    out.write(b, 4);
}

void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + dataSize);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataSize);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

// A voiced sound: the harmonics of `pitch` (Hz) weighed by two formant peaks (Hz), a vowel's
// colour. The phase is the integral of the pitch, passed in, so a gliding pitch stays smooth.
double Vowel(double phase, double pitch, double formant1, double formant2) {
    double v = 0;
    for (int k = 1; k <= 24; ++k) {
        const double f = k * pitch;
        const double w = std::exp(-std::pow((f - formant1) / 180.0, 2)) + 0.6 * std::exp(-std::pow((f - formant2) / 260.0, 2));
        v += w * std::sin(2 * kPi * k * phase);
    }
    return 0.35 * v;
}

// A phrase: the pitch and the two formants glide from their start to their end values over the
// clip, under a swell that rises and falls with each of `syllables`.
Shape Phrase(double seconds, double pitchFrom, double pitchTo, double f1From, double f1To, double f2From, double f2To,
             int syllables) {
    return [=, phase = 0.0, last = 0.0](double t, Noise& n) mutable {
        const double u = t / seconds;
        const double pitch = pitchFrom + (pitchTo - pitchFrom) * u;
        phase += pitch * (t - last);
        last = t;
        const double swell = std::pow(std::sin(kPi * std::fmod(u * syllables, 1.0)), 0.6);
        const double breath = 0.05 * n.Next();
        return 0.8 * (Vowel(phase, pitch, f1From + (f1To - f1From) * u, f2From + (f2To - f2From) * u) + breath) * swell;
    };
}

// An engine's drone at `firing` Hz (a whole number): its first harmonics, pulsing four times a
// second.
Shape Engine(int firing) {
    return [firing](double t, Noise&) {
        double v = 0;
        for (int k = 1; k <= 6; ++k) v += std::sin(2 * kPi * firing * k * t) / k;
        return 0.45 * v * (0.8 + 0.2 * std::sin(2 * kPi * 4 * t));
    };
}

// A car's horn held `seconds`: two reedy tones (narrow pulses at `low` and `high` Hz) with
// quick edges, so it neither clicks in nor out.
Shape Horn(double low, double high, double seconds) {
    return [low, high, seconds](double t, Noise&) {
        const auto reed = [](double phase) { return phase - std::floor(phase) < 0.3 ? 1.0 : -0.4; };
        const double edge = std::min(1.0, std::min(t, seconds - t) * 40);
        return 0.25 * (reed(low * t) + reed(high * t)) * edge;
    };
}

// A short tune: one note of `melody` a beat (semitones above `root` Hz), each plucked and dying
// away, over the root and its fifth in the bass, two beats each. `bright` adds the upper partials.
Shape Tune(double root, double bpm, std::vector<int> melody, double bright) {
    return [root, bpm, melody = std::move(melody), bright](double t, Noise&) {
        const double beat = 60.0 / bpm;
        const auto step = static_cast<std::size_t>(t / beat);
        const double inNote = t - static_cast<double>(step) * beat;
        const double pitch = root * std::pow(2.0, melody[step % melody.size()] / 12.0);
        const double lead = (std::sin(2 * kPi * pitch * t) + bright * std::sin(4 * kPi * pitch * t) / 2) * std::exp(-inNote * 4);
        const double bassPitch = (step / 2) % 2 == 0 ? root / 2 : root * 0.75;
        const double bass = std::sin(2 * kPi * bassPitch * t) * (0.6 + 0.4 * std::exp(-(t - std::floor(t / (2 * beat)) * 2 * beat) * 3));
        return 0.35 * lead + 0.25 * bass;
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    struct Clip {
        const char* name;
        double seconds;
        Shape shape;
    };
    const Clip clips[] = {
        // A low thud with a little grit: sine plus low-passed noise.
        {"footstep", 0.12, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.08;
             return (0.6 * std::sin(2 * kPi * 90 * t) + 2.5 * low) * std::exp(-t * 35);
         }},
        {"hit", 0.18, [](double t, Noise& n) { return (0.7 * std::sin(2 * kPi * 180 * t) + 0.4 * n.Next()) * std::exp(-t * 22); }},
        {"shot", 0.30, [](double t, Noise& n) { return (0.9 * n.Next() + 0.3 * std::sin(2 * kPi * 60 * t)) * std::exp(-t * 14); }},
        {"click", 0.03, [](double t, Noise&) { return 0.8 * std::sin(2 * kPi * 2000 * t) * std::exp(-t * 120); }},
        // Shots by gun kind: a sharp crack for pistols, a longer body for rifles, a low boom for
        // shotguns, a short burst for the heavy guns, a falling tone for lasers, a whoosh for launchers.
        {"shot_pistol", 0.22, [](double t, Noise& n) { return (0.9 * n.Next() + 0.4 * std::sin(2 * kPi * 140 * t)) * std::exp(-t * 24); }},
        {"shot_rifle", 0.35, [](double t, Noise& n) { return (0.9 * n.Next() + 0.3 * std::sin(2 * kPi * 90 * t)) * std::exp(-t * 11); }},
        {"shot_shotgun", 0.45, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.25;
             return (1.6 * low + 0.5 * std::sin(2 * kPi * 55 * t)) * std::exp(-t * 8);
         }},
        {"shot_heavy", 0.12, [](double t, Noise& n) { return (0.8 * n.Next() + 0.5 * std::sin(2 * kPi * 70 * t)) * std::exp(-t * 30); }},
        {"shot_laser", 0.25, [](double t, Noise&) { return 0.7 * std::sin(2 * kPi * (1800 - 5000 * t) * t) * std::exp(-t * 9); }},
        {"launch", 0.6, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.05;
             return 3.0 * low * std::sin(kPi * t / 0.6);
         }},
        // Two clicks of the magazine going out and in.
        {"reload", 0.5, [](double t, Noise& n) {
             const double a = std::exp(-t * 60), b = t > 0.32 ? std::exp(-(t - 0.32) * 60) : 0;
             return (0.5 * n.Next() + 0.5 * std::sin(2 * kPi * 1200 * t)) * (a + b);
         }},
        {"explosion", 1.4, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.04;
             return (4.0 * low + 0.4 * std::sin(2 * kPi * 38 * t)) * std::exp(-t * 2.5);
         }},
        // A thud and a rattle: a prop knocked loose and hitting the ground.
        {"prop_fall", 0.4, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.15;
             return (2.0 * low + 0.5 * std::sin(2 * kPi * 110 * t)) * std::exp(-t * 9);
         }},
        {"punch", 0.15, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.2;
             return (1.8 * low + 0.6 * std::sin(2 * kPi * 120 * t)) * std::exp(-t * 28);
         }},
        // Air rushing past a swung weapon: noise rising and falling.
        {"swing", 0.3, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.3;
             return 1.2 * low * std::sin(kPi * t / 0.3);
         }},
        // The rope leaving the wrist: a rising whip over a hiss.
        {"rope_shot", 0.25, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.4;
             return (0.6 * std::sin(2 * kPi * (300 + 2400 * t) * t) + 0.6 * low) * std::exp(-t * 12);
         }},
        // Wind in flight, played in a loop: its swell is one whole period long, so it does not jump at the seam.
        {"fly_loop", 2.0, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.06;
             return 2.2 * low * (0.75 + 0.25 * std::sin(2 * kPi * t));
         }},
        // Feet meeting the ground after a fall, and a heavier one after a long fall.
        {"landing", 0.2, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.12;
             return (0.7 * std::sin(2 * kPi * 75 * t) + 2.0 * low) * std::exp(-t * 25);
         }},
        {"landing_hard", 0.45, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.08;
             return (0.9 * std::sin(2 * kPi * 50 * t) + 3.0 * low) * std::exp(-t * 10);
         }},
        // The NPCs' voices, wordless: a friendly two-beat greeting rising at its end, a sharp shout
        // when alarmed, a high falling cry when running away, a low growl when attacking.
        {"voice_greeting", 0.7, Phrase(0.7, 150, 190, 500, 700, 1700, 2200, 2)},
        {"voice_alarm", 0.45, Phrase(0.45, 240, 200, 750, 700, 1200, 1100, 1)},
        {"voice_runout", 0.9, Phrase(0.9, 330, 220, 800, 650, 1300, 1000, 3)},
        {"voice_attack", 0.6, Phrase(0.6, 110, 95, 600, 550, 1000, 950, 1)},
        // A car's engine, one loop per gear, each a little higher: whole cycles of every partial
        // fit the second, so the loop does not jump at the seam.
        {"engine_0", 1.0, Engine(32)},
        {"engine_1", 1.0, Engine(38)},
        {"engine_2", 1.0, Engine(44)},
        {"engine_3", 1.0, Engine(50)},
        {"engine_4", 1.0, Engine(56)},
        {"engine_5", 1.0, Engine(62)},
        // The clunk of a gear change.
        {"gear_shift", 0.15, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.3;
             return (0.8 * low + 0.6 * std::sin(2 * kPi * 160 * t)) * std::exp(-t * 40);
         }},
        // A car knocking into something, and a hard crash: a metallic ring over a thud.
        {"car_hit", 0.35, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.2;
             return (1.4 * low + 0.3 * std::sin(2 * kPi * 320 * t) + 0.4 * std::sin(2 * kPi * 85 * t)) * std::exp(-t * 14);
         }},
        {"car_crash", 0.9, [low = 0.0](double t, Noise& n) mutable {
             low += (n.Next() - low) * 0.1;
             return (2.5 * low + 0.3 * std::sin(2 * kPi * 410 * t) * std::exp(-t * 6) + 0.5 * std::sin(2 * kPi * 60 * t)) *
                    std::exp(-t * 5);
         }},
        // A traffic car honking at what blocks its way.
        {"klaxon", 0.5, Horn(415, 523, 0.5)},
        // A body changing into a car: a whirring sweep up with clicks of parts locking in.
        {"transformation", 1.2, [](double t, Noise&) {
             const double sweep = 2 * kPi * (120 + 260 * t) * t;
             const double clicks = std::fmod(t, 0.15) < 0.01 ? 0.5 : 0.0;
             return (0.4 * std::sin(sweep) + 0.2 * std::sin(3 * sweep) + clicks) * std::min(1.0, (1.2 - t) * 4);
         }},
        // A refused change: two short low buzzes.
        {"fail", 0.35, [](double t, Noise&) {
             const bool on = t < 0.12 || (t > 0.2 && t < 0.32);
             return on ? 0.5 * std::sin(2 * kPi * 140 * t) + 0.25 * std::sin(2 * kPi * 280 * t) : 0.0;
         }},
        // Tyres squealing under the brakes, played in a loop: a wavering whistle of whole cycles.
        {"car_brake", 1.0, [](double t, Noise&) {
             const double waver = 0.15 * std::sin(2 * kPi * 6 * t);
             return 0.35 * std::sin(2 * kPi * 1100 * t + waver * 8) + 0.15 * std::sin(2 * kPi * 2200 * t + waver * 16);
         }},
        // Music: two menu tracks, the tense loop of a timed quest, and two songs for each of the
        // car radio's three stations.
        {"menu_0", 8.0, Tune(220, 96, {0, 4, 7, 12, 7, 4, 2, 5}, 0.3)},
        {"menu_1", 8.0, Tune(196, 84, {0, 3, 7, 10, 12, 10, 7, 3}, 0.2)},
        {"time_quest", 6.0, Tune(147, 150, {0, 1, 0, 6, 0, 1, 7, 6}, 0.6)},
        {"radio_pop_0", 6.0, Tune(262, 120, {0, 4, 7, 9, 7, 4, 0, -1}, 0.4)},
        {"radio_pop_1", 6.0, Tune(294, 124, {0, 2, 4, 7, 9, 7, 4, 2}, 0.4)},
        {"radio_rock_0", 6.0, Tune(165, 140, {0, 0, 3, 5, 0, 0, 7, 5}, 0.9)},
        {"radio_rock_1", 6.0, Tune(147, 136, {0, 3, 0, 5, 3, 7, 5, 3}, 0.9)},
        {"radio_jazz_0", 6.0, Tune(233, 90, {0, 4, 7, 11, 14, 11, 9, 5}, 0.1)},
        {"radio_jazz_1", 6.0, Tune(208, 88, {0, 3, 7, 10, 14, 10, 8, 5}, 0.1)},
    };
    for (const Clip& clip : clips) {
        const std::filesystem::path file = folder / (std::string(clip.name) + ".wav");
        if (!WriteWav(file, Render(clip.seconds, clip.shape))) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
