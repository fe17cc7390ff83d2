/*
 * Reads a JSON object from disk and hands out its members by type, each with a fallback. `Load` is
 * the only way to build one and always stores an object, which lets the getters search it without
 * checking. Each getter looks the key up through `Member`: an absent key gives the fallback
 * silently, and a value that fails the getter's test goes through `Reject`, which logs it.
 */
#include "platform/src/sdk/sdk_config.h"

#include "platform/engine/log.h"
#include "platform/files.h"

#include <cmath>
#include <cstdint>

namespace engine {

SdkConfig SdkConfig::Load(const std::filesystem::path& file) {
    std::string source = file.string();
    if (!Files::Exists(file)) return SdkConfig(Json::object(), std::move(source));
    const std::optional<std::string> text = Files::ReadAllText(file);
    Json root = text ? TryParseJson(*text) : Json(nullptr);
    if (!root.is_object()) {
        Debug::LogError(source + ": not a JSON object; using the defaults");
        root = Json::object();
    }
    return SdkConfig(std::move(root), std::move(source));
}

// The pointer leads into `root`, so it is valid only while this object lives. A key set to JSON
// null counts as present, so the getters reject it instead of treating it as absent.
const Json* SdkConfig::Member(std::string_view key) const {
    auto it = root.find(key);
    return it == root.end() ? nullptr : &*it;
}

void SdkConfig::Reject(std::string_view key, std::string_view expected) const {
    Debug::LogError(source + ": \"" + std::string(key) + "\" must be " + std::string(expected) + "; using the default");
}

double SdkConfig::Number(std::string_view key, double fallback, double min) const {
    const Json* value = Member(key);
    if (!value) return fallback;
    if (value->is_number() && std::isfinite(value->get<double>()) && value->get<double>() >= min) return value->get<double>();
    // A whole minimum is printed without decimals, as "1" and not "1.000000"; others, such as 0.5,
    // as JSON writes them.
    const std::string least = min == std::floor(min) ? std::to_string(static_cast<long long>(min)) : DumpJson(min);
    Reject(key, "a number of at least " + least);
    return fallback;
}

int SdkConfig::Integer(std::string_view key, int fallback, int min) const {
    const Json* value = Member(key);
    if (!value) return fallback;
    // Compared as 64 bits before narrowing, so 3000000000 is rejected rather than wrapped. 26.0 is
    // rejected too, because JSON reads it as a floating-point number.
    if (value->is_number_integer() && value->get<std::int64_t>() >= min && value->get<std::int64_t>() <= INT32_MAX)
        return value->get<int>();
    Reject(key, "a whole number of at least " + std::to_string(min));
    return fallback;
}

bool SdkConfig::Flag(std::string_view key, bool fallback) const {
    const Json* value = Member(key);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    Reject(key, "true or false");
    return fallback;
}

std::string SdkConfig::Text(std::string_view key, std::string_view fallback) const {
    const Json* value = Member(key);
    if (!value) return std::string(fallback);
    if (value->is_string()) return value->get<std::string>();
    Reject(key, "a text");
    return std::string(fallback);
}

std::vector<std::string> SdkConfig::Texts(std::string_view key) const {
    const Json* value = Member(key);
    if (!value) return {};
    if (value->is_string()) return {value->get<std::string>()};
    std::vector<std::string> texts;
    if (value->is_array()) {
        for (const Json& entry : *value) {
            // Stopping early leaves `texts` shorter than the array, so the size test below fails
            // and the whole member is rejected. An empty array passes and gives an empty list.
            if (!entry.is_string()) break;
            texts.push_back(entry.get<std::string>());
        }
        if (texts.size() == value->size()) return texts;
    }
    Reject(key, "a text or an array of texts");
    return {};
}

}  // namespace engine
