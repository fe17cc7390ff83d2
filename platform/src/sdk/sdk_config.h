// One stand-in's configuration file, read once.
//
// A missing file gives every default quietly. A file that is not a JSON object, or a member of
// the wrong kind, logs an error naming the file and the member and gives that member's default.
// Values are never logged: a configuration may hold keys.
#pragma once

#include "platform/json.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SdkConfig {
public:
    static SdkConfig Load(const std::filesystem::path& file);

    // Numbers below `min` count as the wrong kind.
    double Number(std::string_view key, double fallback, double min) const;
    int Integer(std::string_view key, int fallback, int min) const;
    bool Flag(std::string_view key, bool fallback) const;
    std::string Text(std::string_view key, std::string_view fallback) const;
    // A text member's value, or an array of texts; a lone text counts as one entry.
    std::vector<std::string> Texts(std::string_view key) const;

private:
    SdkConfig(Json root, std::string source) : root(std::move(root)), source(std::move(source)) {}

    const Json* Member(std::string_view key) const;
    void Reject(std::string_view key, std::string_view expected) const;

    Json root;
    std::string source;
};

}  // namespace engine
