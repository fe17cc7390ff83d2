// File helpers of the camera configuration files. Paths are texts; writes replace the file
// atomically (platform/files.h), so an interrupted write leaves the old file whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class IO {
public:
    // None when the file does not exist.
    static std::optional<std::string> ReadTextFile(const std::string& path);
    static void WriteTextFile(const std::string& path, const std::string& content);
    static void WriteBinaryFile(const std::string& path, std::span<const std::uint8_t> bytes);
    static bool FileExists(const std::string& path);
    // True when there was a file and it is gone.
    static bool DeleteFile(const std::string& path);
    // A file, or a folder with everything in it.
    static void DeleteDir(const std::string& path);
    // False when src is missing, or dst exists and overwrite is false.
    static bool CopyFile(const std::string& src, const std::string& dst, bool overwrite);
    static void CopyDirs(const std::string& sourceDirectory, const std::string& targetDirectory);
    // Moves the file to its own folder + "/" + newName.
    static void RenameFile(const std::string& path, const std::string& newName);
    static std::string GetFileName(const std::string& path);
    static std::string GetFileNameWithoutExtension(const std::string& path);
    // With its dot, in lower case.
    static std::string GetExtension(const std::string& path);
    static std::string ConvertFileSeparators(std::string path);
};
