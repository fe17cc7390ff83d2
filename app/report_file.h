// Writes the run report where --report points: a regular file is replaced atomically, a symlink
// is written through to its target, a FIFO or a character device (a pipe, a terminal,
// /dev/stdout) is written into directly, the game's own standard output through its stream.
// A write that fails is reported, never taken for done. Nothing but a regular file is ever replaced.
#pragma once

#include <string>
#include <string_view>

namespace app {

// An empty text when written, otherwise what failed.
std::string WriteReportFile(const std::string& path, std::string_view text);
// The same for standard output, where a full disk or a closed pipe is a failure too.
std::string WriteToStandardOutput(std::string_view text);

}  // namespace app
