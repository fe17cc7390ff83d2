/*
 * Turns the command line into Options, or into an error or a request for help. ParseOptions reads
 * the words from left to right and stops at the first one it cannot accept. Rules between flags
 * are checked after the loop, because flags may come in any order. The table of number flags
 * supplies the limits for parsing, the error messages and the usage text alike, so the three
 * agree.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

// What a sane run needs: an hour of game time, up to 1000 frames per second, a window no wider
// than 8192 points, and an hour of fixed frames.
struct NumberFlag {
    const char* flag;
    double min;
    double max;
    // Whole numbers are parsed as integers, so "12.5" and "1e3" are refused.
    bool whole;

    // %g drops trailing zeros, giving "0.001..3600", but keeps six significant digits: a limit of
    // a million or more would print with an exponent.
    std::string Range() const {
        char text[64];
        std::snprintf(text, sizeof text, "%g..%g", min, max);
        return text;
    }
    std::string Error() const { return std::string(flag) + " needs " + (whole ? "a whole number" : "a number") + " in " + Range(); }
};

constexpr NumberFlag kSeconds{"--seconds", 0.001, 3600, false};
constexpr NumberFlag kFps{"--fps", 1, 1000, false};
constexpr NumberFlag kWidth{"--width", 1, 8192, true};
constexpr NumberFlag kHeight{"--height", 1, 8192, true};
// 60 frames * 3600 seconds = 216000. The minimum of 1 leaves 0 to mean that the flag was not
// given.
constexpr NumberFlag kFrames{"--frames", 1, 216000, true};
// Usage prints its range lines from this list; a flag left out would still parse but show no
// range.
constexpr NumberFlag kNumberFlags[] = {kSeconds, kFps, kWidth, kHeight, kFrames};

// The number must fill the whole text, so "12x", an empty text and a leading space or plus sign
// fail. On failure `out` may already hold the refused value, so callers must not use it.
bool ParseBounded(const std::string& text, const NumberFlag& bounds, double& out) {
    const char* end = text.data() + text.size();
    if (bounds.whole) {
        long long whole = 0;
        auto [ptr, ec] = std::from_chars(text.data(), end, whole);
        if (ec != std::errc() || ptr != end) return false;
        out = static_cast<double>(whole);
    } else {
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        if (ec != std::errc() || ptr != end) return false;
    }
    // from_chars also reads "inf" and "nan", which are refused here.
    return std::isfinite(out) && out >= bounds.min && out <= bounds.max;
}

}  // namespace

std::string Usage() {
    std::string usage = "usage: game [--headless] [--scene NAME] [--seconds S] [--fps F] [--data-dir DIR] [--content-dir DIR]"
           " [--report FILE] [--opened-from-notification TEXT] [--mobile] [--bot fly-over|walker|gunner|powers|fighter|driver|heroes|quester] [--input FILE]"
           " [--width W] [--height H] [--frames N] [--screenshot FILE]\n";
    for (const NumberFlag& number : kNumberFlags) usage += "  " + std::string(number.flag) + " " + number.Range() + "\n";
    return usage;
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options options;
    ParseResult result;
    // Remembers that a window flag was given at all; `--width 1280` equals the default and could
    // not be told from the options afterwards.
    bool windowFlag = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next word whatever it looks like, so `--scene --headless` names a scene
        // "--headless". `flag` refers to the element itself and still names the flag after i has
        // moved on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // Sets the error itself, with the same message for a missing value and a bad one, so
        // callers just return.
        auto number = [&](const NumberFlag& bounds, double& out) {
            std::string text;
            if (value(text) && ParseBounded(text, bounds, out)) return true;
            result.error = bounds.Error();
            return false;
        };
        std::string text;
        double n = 0;
        if (flag == "--help" || flag == "-h") {
            // Help ends the parse, so later words are not checked; an error in an earlier word has
            // already returned.
            result.help = true;
            return result;
        } else if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--mobile") {
            options.mobile = true;
        } else if (flag == "--opened-from-notification") {
            // An empty text is accepted here, unlike with the other text flags; only a missing
            // word is an error.
            if (!value(options.openedFromNotification)) {
                result.error = flag + " needs a value";
                return result;
            }
        } else if (flag == "--width" || flag == "--height" || flag == "--frames") {
            const NumberFlag& bounds = flag == "--width" ? kWidth : flag == "--height" ? kHeight : kFrames;
            // The bounds have passed only whole numbers up to 216000, so the cast to int loses
            // nothing.
            if (!number(bounds, n)) return result;
            (flag == "--width" ? options.width : flag == "--height" ? options.height : options.frames) = static_cast<int>(n);
            windowFlag = true;
        } else if (flag == "--scene" || flag == "--data-dir" || flag == "--content-dir" || flag == "--report" ||
                   flag == "--screenshot" || flag == "--input") {
            // Empty is refused because an empty string in Options stands for a flag not given, as
            // the checks after the loop rely on.
            if (!value(text) || text.empty()) {
                result.error = flag + " needs a value";
                return result;
            }
            if (flag == "--scene") options.scene = text;
            if (flag == "--data-dir") options.dataDir = text;
            if (flag == "--content-dir") options.contentDir = text;
            if (flag == "--report") options.reportPath = text;
            if (flag == "--screenshot") options.screenshot = text;
            if (flag == "--input") options.inputScript = text;
            windowFlag = windowFlag || flag == "--screenshot";
        } else if (flag == "--bot") {
            if (!value(text) || (text != "fly-over" && text != "walker" && text != "gunner" && text != "powers" && text != "fighter" &&
                              text != "driver" && text != "heroes" && text != "quester")) {
                result.error = "--bot needs one of: fly-over, walker, gunner, powers, fighter, driver, heroes, quester";
                return result;
            }
            options.bot = text;
        } else if (flag == "--seconds" || flag == "--fps") {
            // Parsed straight into the options; after a failure they are dropped with the local,
            // since result.options stays unset.
            if (!number(flag == "--seconds" ? kSeconds : kFps, flag == "--seconds" ? options.seconds : options.fps)) return result;
        } else {
            result.error = "unknown flag: " + flag;
            return result;
        }
    }
    if (!options.screenshot.empty() && options.frames == 0) {
        result.error = "--screenshot needs --frames";
        return result;
    }
    if (windowFlag && options.headless) {
        result.error = "--width, --height, --frames and --screenshot are window flags: they do not go with --headless";
        return result;
    }
    if (!options.inputScript.empty() && !options.headless) {
        result.error = "--input needs --headless";
        return result;
    }
    // The fly-over bot may go with a script, so it is not listed. A new bot that plays the input
    // has to be added here as well as to the names accepted above.
    if (!options.inputScript.empty() && (options.bot == "walker" || options.bot == "gunner" || options.bot == "powers" || options.bot == "fighter" ||
                                          options.bot == "driver" || options.bot == "heroes" || options.bot == "quester")) {
        result.error = "--input and --bot " + options.bot + " both play the input; give one";
        return result;
    }
    result.options = options;
    return result;
}

}  // namespace app
