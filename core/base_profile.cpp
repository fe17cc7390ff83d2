/*
 * Holds the non-template half of the profile: key building, access to the preference store, the
 * progress reset and the scalar conversions behind the header's templates. A scalar read goes from
 * key to stored text to a variant value, and the conversion functions here turn that into the
 * requested type or throw. Callers and the array helpers work with bare keys; the prefix is added
 * only where the store is reached or a key is logged. The reset runs a table of functions that
 * other subsystems fill beforehand.
 */
#include "core/base_profile.h"

#include "platform/engine/log.h"
#include "platform/prefs.h"
#include "platform/text.h"

#include <array>
#include <charconv>

using engine::Prefs;
using Game::GlobalComponent::SorvaleEnumValue;
using Game::GlobalComponent::SorvaleError;
using Game::GlobalComponent::SorvaleObject;

namespace {

// Part of every stored key: under another prefix, values already saved would no longer be found
// and reads would fall back to their defaults.
constexpr std::string_view kPrefix = "v1_3_";

// A function-local static, so the table exists at first use even when a registrar runs during
// static initialisation in another source file. The empty braces make every slot null, which the
// reset skips.
std::array<BaseProfile::ResetStep, static_cast<std::size_t>(BaseProfile::ProgressResetStep::Count)>& ResetSteps() {
    static std::array<BaseProfile::ResetStep, static_cast<std::size_t>(BaseProfile::ProgressResetStep::Count)> steps{};
    return steps;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Folds only the ASCII capitals of `a`, so `b` must already be lower case: "TRUE" matches "true",
// but "true" does not match "TRUE".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

[[noreturn]] void NotConvertible() {
    throw SorvaleError("BaseProfile: the stored value does not convert");
}

}  // namespace

// A second call for the same step replaces the first. Passing Count, or anything beyond it, makes
// at() throw std::out_of_range.
void BaseProfile::SetProgressResetStep(ProgressResetStep step, ResetStep run) {
    ResetSteps().at(static_cast<std::size_t>(step)) = run;
}

std::string BaseProfile::StoredKey(std::string_view key) {
    std::string stored(kPrefix);
    stored += key;
    return stored;
}

// There is no separator: "Item" with index 10 gives "Item10", and so does "Item1" with index 0.
// Array keys must therefore differ in more than trailing digits.
std::string BaseProfile::IndexKey(std::string_view key, int index) {
    return std::string(key) + std::to_string(index);
}

std::string BaseProfile::LengthKey(std::string_view key) {
    return std::string(key) + "Length";
}

std::string BaseProfile::StoredText(std::string_view key) {
    return Prefs::GetString(StoredKey(key));
}

void BaseProfile::StoreText(std::string_view key, const std::string& text) {
    SetText(key, text);
    SaveStore();
}

void BaseProfile::SetText(std::string_view key, const std::string& text) {
    Prefs::SetString(StoredKey(key), text);
}

void BaseProfile::SaveStore() {
    Prefs::Save();
}

void BaseProfile::LogLoadError(std::string_view key) {
    engine::Debug::Log("BaseProfile: Error loading value with key = " + StoredKey(key));
}

// The count has to be read before it is reset, since it says which item keys exist. For "Item"
// with a count of 2 this deletes Item0 and Item1, then writes 0 under ItemLength; that last write
// also saves the store.
void BaseProfile::ClearArray(std::string_view key) {
    const int count = ResolveValue(LengthKey(key), 0);
    if (count == 0) return;
    for (int i = 0; i < count; ++i) ClearValue(IndexKey(key, i));
    StoreValue(0, LengthKey(key));
}

void BaseProfile::ClearValue(std::string_view key) {
    Prefs::DeleteKey(StoredKey(key));
}

bool BaseProfile::HasKey(std::string_view key) {
    return Prefs::HasKey(StoredKey(key));
}

void BaseProfile::ClearProfile() {
    Prefs::DeleteAll();
}

void BaseProfile::ClearBaseProfileWithoutSystemSettings() {
    const auto& steps = ResetSteps();
    const auto run = [&](ProgressResetStep step) {
        // A slot that no subsystem has filled is null and is passed over.
        if (ResetStep fn = steps[static_cast<std::size_t>(step)]) fn();
    };
    run(ProgressResetStep::ClearStatLevels);
    run(ProgressResetStep::ClearWeaponKeys);
    run(ProgressResetStep::ClearQwestKeys);
    ClearValue("SkipTraining");
    // The first three steps are called by name and the rest by this loop. A new step placed just
    // before Count is picked up here, while one placed ahead of ClearCompletedTrainings needs its
    // own call above.
    for (int step = static_cast<int>(ProgressResetStep::ClearCompletedTrainings);
         step < static_cast<int>(ProgressResetStep::Count); ++step) {
        run(static_cast<ProgressResetStep>(step));
    }
    // Deletions wait for the next save; the last steps may write nothing, so the reset saves
    // itself rather than leave part of it to be lost by a kill.
    Prefs::Save();
}

float BaseProfile::SoundVolume() {
    // Stored as a double and narrowed on return, whereas the music volume is stored as a float. A
    // missing value is written back as 1.
    return static_cast<float>(ResolveValue("SoundVolume", 1.0));
}

void BaseProfile::SetSoundVolume(float value) {
    StoreValue(static_cast<double>(value), "SoundVolume");
}

float BaseProfile::MusicVolume() {
    return ResolveValue("MusicVolume", 1.0f);
}

void BaseProfile::SetMusicVolume(float value) {
    StoreValue(value, "MusicVolume");
}

bool BaseProfile::SkipTraining() {
    return ResolveValue("SkipTraining", false);
}

void BaseProfile::SetSkipTraining(bool value) {
    StoreValue(value, "SkipTraining");
}

// ---- Conversions ----

std::int64_t BaseProfile::ToInt64(const SorvaleObject& value, std::int64_t min, std::int64_t max) {
    std::int64_t result = 0;
    if (const auto* i = std::get_if<int>(&value)) {
        result = *i;
    } else if (const auto* l = std::get_if<std::int64_t>(&value)) {
        result = *l;
    } else if (const auto* b = std::get_if<bool>(&value)) {
        result = *b ? 1 : 0;
    } else if (std::holds_alternative<float>(value) || std::holds_alternative<double>(value)) {
        // To the nearest whole number, halves to even.
        const double rounded = std::nearbyint(ToDouble(value));
        // The range test is negated so that NaN, which fails both comparisons, is refused before
        // the cast.
        if (!(rounded >= static_cast<double>(min) && rounded <= static_cast<double>(max))) NotConvertible();
        return static_cast<std::int64_t>(rounded);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        const std::string_view text = Trimmed(*s);
        // from_chars does not accept a leading plus sign, so one is stepped over: " +42 " reads as
        // 42.
        const char* first = text.data() + (text.starts_with('+') ? 1 : 0);
        const auto [end, ec] = std::from_chars(first, text.data() + text.size(), result);
        // The whole trimmed text must be used up: "12abc" stops at the "a" and is refused, as is
        // blank text.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) NotConvertible();
    } else {
        NotConvertible();
    }
    // Narrows to the caller's type for the branches that have not returned yet: 300 is refused
    // when max is 255.
    if (result < min || result > max) NotConvertible();
    return result;
}

double BaseProfile::ToDouble(const SorvaleObject& value) {
    if (const auto* f = std::get_if<float>(&value)) return *f;
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* i = std::get_if<int>(&value)) return *i;
    if (const auto* l = std::get_if<std::int64_t>(&value)) return static_cast<double>(*l);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (const auto* s = std::get_if<std::string>(&value)) {
        const std::string_view text = Trimmed(*s);
        double result = 0;
        // from_chars ignores the locale, so the decimal mark is a point on every device; "1,5"
        // stops at the comma and is refused below.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) NotConvertible();
        return result;
    }
    NotConvertible();
}

bool BaseProfile::ToBoolean(const SorvaleObject& value) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        const std::string_view text = Trimmed(*s);
        if (EqualsIgnoringCase(text, "true")) return true;
        if (EqualsIgnoringCase(text, "false")) return false;
        NotConvertible();
    }
    return ToDouble(value) != 0;
}

std::string BaseProfile::ToText(const SorvaleObject& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const auto* l = std::get_if<std::int64_t>(&value)) return std::to_string(*l);
    // ToBoolean ignores case, so it can read these spellings back.
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    if (const auto* f = std::get_if<float>(&value)) return engine::FormatFloat(*f);
    if (const auto* d = std::get_if<double>(&value)) return engine::FormatDouble(*d);
    if (const auto* e = std::get_if<SorvaleEnumValue>(&value)) {
        // An enumeration value whose content is not a string falls through to the throw.
        if (e->content.is_string()) return e->content.get<std::string>();
    }
    NotConvertible();
}
