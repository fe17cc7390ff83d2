/*
 * Wraps file and folder access, reporting file system failures as false or an empty result and not
 * by exceptions. Both write calls go through WriteAtomically, which fills a temporary file beside
 * the target and renames it into place, so a reader finds either the old content or the new, never
 * a part. Copies and moves go straight to the target.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// write may take fewer bytes than offered, so the rest is offered again until none is left.
bool WriteFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        // A signal came before any byte was written, which is no failure.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Makes a rename in `folder` durable; a failure here leaves the new file in place anyway.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAtomically(const fs::path& path, const void* data, size_t size) {
    static std::atomic<unsigned> serial{0};
    fs::path temp = path;
    // Beside the target, because rename works only within one file system; process id and serial
    // number keep parallel writers apart.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The data must be on disk before the rename, or a power cut could leave the new name on an
    // unfinished file.
    bool ok = WriteFully(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

}  // namespace

// An empty file gives an empty string; no value means it could not be opened or read.
std::optional<std::string> Files::ReadAllText(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

bool Files::WriteAllText(const fs::path& path, std::string_view text) {
    return WriteAtomically(path, text.data(), text.size());
}

bool Files::WriteAllBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    return WriteAtomically(path, bytes.data(), bytes.size());
}

bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// A file that was not there counts as deleted.
bool Files::Delete(const fs::path& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

bool Files::Copy(const fs::path& from, const fs::path& to, bool overwrite) {
    std::error_code ec;
    // Without overwrite an existing target is an error, so the result is false.
    fs::copy_file(from, to, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    return !ec;
}

bool Files::Move(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // Replaces an existing target file, and fails between different file systems.
    fs::rename(from, to, ec);
    return !ec;
}

bool Files::CreateDirectory(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // True as well when the folder was already there.
    return fs::is_directory(path, ec);
}

std::vector<fs::path> Files::EnumerateDirectory(const fs::path& path) {
    std::vector<fs::path> entries;
    std::error_code ec;
    // An error ends the walk, so a missing folder gives an empty list.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    // The system promises no order, so sorting makes the result repeatable.
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool Files::CopyDirectory(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return false;
    // Merges into an existing folder: files of the same name are replaced, others there stay.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
}

bool Files::DeleteDirectory(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    // A folder that never existed also gives true, as remove_all does not treat it as an error.
    return !ec && !fs::exists(path, ec);
}

}  // namespace engine
