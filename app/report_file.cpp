#include "app/report_file.h"

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace app {
namespace {

std::string Failure(const std::string& path, const char* what) { return "cannot write the report to " + path + ": " + what; }

// Into what is already there: a FIFO, a device, or the target of a dangling symlink.
std::string WriteInto(const std::string& path, std::string_view text, int flags) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
    if (fd < 0) return Failure(path, std::strerror(errno));
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            ::close(fd);
            return Failure(path, std::strerror(error));
        }
        done += static_cast<std::size_t>(written);
    }
    if (::close(fd) != 0 && errno != EINTR) return Failure(path, std::strerror(errno));
    return {};
}

}  // namespace

std::string WriteToStandardOutput(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        return std::string("cannot write the report to standard output: ") + std::strerror(errno ? errno : EIO);
    }
    return {};
}

std::string WriteReportFile(const std::string& path, std::string_view text) {
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) {
        if (errno != ENOENT) return Failure(path, std::strerror(errno));
        struct stat link {};
        // A dangling symlink: the file it names is made through it.
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return WriteInto(path, text, O_CREAT | O_TRUNC);
        return engine::Files::WriteAllText(path, text) ? std::string() : Failure(path, std::strerror(errno ? errno : EIO));
    }
    // The game's own standard output (/dev/stdout): a pipe another user made may not open again.
    struct stat out {};
    if (::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == target.st_dev && out.st_ino == target.st_ino) {
        return WriteToStandardOutput(text);
    }
    if (S_ISFIFO(target.st_mode) || S_ISCHR(target.st_mode)) return WriteInto(path, text, 0);
    if (!S_ISREG(target.st_mode)) return Failure(path, "not a file, a FIFO or a character device");
    // The new file replaces the one the links lead to, never a link.
    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real)) return Failure(path, std::strerror(errno));
    return engine::Files::WriteAllText(real, text) ? std::string() : Failure(path, std::strerror(errno ? errno : EIO));
}

}  // namespace app
