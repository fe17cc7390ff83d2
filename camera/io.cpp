/*
 * Puts existence checks and path handling in front of the platform's file calls. Reading, deleting
 * and copying a file first ask whether the path is a regular file, so a folder counts as missing
 * there. Path questions are answered by std::filesystem from the text alone, without touching the
 * disk.
 */
#include "camera/io.h"

#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

using engine::Files;
namespace fs = std::filesystem;

std::optional<std::string> IO::ReadTextFile(const std::string& path) {
    if (!fs::is_regular_file(path)) return std::nullopt;
    return Files::ReadAllText(path);
}

void IO::WriteTextFile(const std::string& path, const std::string& content) { Files::WriteAllText(path, content); }

void IO::WriteBinaryFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    Files::WriteAllBytes(path, bytes);
}

bool IO::FileExists(const std::string& path) { return fs::is_regular_file(path); }

bool IO::DeleteFile(const std::string& path) {
    if (!FileExists(path)) return false;
    return Files::Delete(path);
}

void IO::DeleteDir(const std::string& path) {
    // DeleteDirectory is for folders, so a plain file is removed here; a path with nothing at it
    // also goes on to DeleteDirectory.
    if (FileExists(path)) {
        Files::Delete(path);
        return;
    }
    Files::DeleteDirectory(path);
}

bool IO::CopyFile(const std::string& src, const std::string& dst, bool overwrite) {
    if (!FileExists(src)) return false;
    if (FileExists(dst) && !overwrite) return false;
    return Files::Copy(src, dst, overwrite);
}

void IO::CopyDirs(const std::string& sourceDirectory, const std::string& targetDirectory) {
    Files::CopyDirectory(sourceDirectory, targetDirectory);
}

void IO::RenameFile(const std::string& path, const std::string& newName) {
    // "cfg/a.json" with "b.json" becomes "cfg/b.json". newName should be a bare name: an absolute
    // path would replace the folder instead of joining it.
    Files::Move(path, fs::path(path).parent_path() / newName);
}

std::string IO::GetFileName(const std::string& path) { return fs::path(path).filename().string(); }

// Only the last extension goes: "cfg/a.b.json" gives "a.b".
std::string IO::GetFileNameWithoutExtension(const std::string& path) { return fs::path(path).stem().string(); }

std::string IO::GetExtension(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::string IO::ConvertFileSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
