#include "app/options.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

bool ParsePositiveInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out > 0;
}

bool ParsePositive(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out > 0;
}

}  // namespace

std::string Usage() {
    return "usage: game [--headless] [--scene NAME] [--seconds S] [--fps F] [--data-dir DIR] [--content-dir DIR]"
           " [--report FILE] [--opened-from-notification TEXT] [--mobile] [--bot fly-over|walker] [--input FILE]"
           " [--width W] [--height H] [--frames N] [--screenshot FILE]\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options options;
    ParseResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (flag == "--help" || flag == "-h") {
            result.help = true;
            return result;
        } else if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--mobile") {
            options.mobile = true;
        } else if (flag == "--opened-from-notification") {
            if (!value(options.openedFromNotification)) {
                result.error = flag + " needs a value";
                return result;
            }
        } else if (flag == "--width" || flag == "--height" || flag == "--frames") {
            int number = 0;
            if (!value(text) || !ParsePositiveInt(text, number)) {
                result.error = flag + " needs a positive whole number";
                return result;
            }
            (flag == "--width" ? options.width : flag == "--height" ? options.height : options.frames) = number;
        } else if (flag == "--scene" || flag == "--data-dir" || flag == "--content-dir" || flag == "--report" ||
                   flag == "--screenshot" || flag == "--input") {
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
        } else if (flag == "--bot") {
            if (!value(text) || (text != "fly-over" && text != "walker")) {
                result.error = "--bot needs one of: fly-over, walker";
                return result;
            }
            options.bot = text;
        } else if (flag == "--seconds" || flag == "--fps") {
            double number = 0;
            if (!value(text) || !ParsePositive(text, number)) {
                result.error = flag + " needs a positive number";
                return result;
            }
            (flag == "--seconds" ? options.seconds : options.fps) = number;
        } else {
            result.error = "unknown flag: " + flag;
            return result;
        }
    }
    if (!options.screenshot.empty() && options.frames == 0) {
        result.error = "--screenshot needs --frames";
        return result;
    }
    if (!options.inputScript.empty() && !options.headless) {
        result.error = "--input needs --headless";
        return result;
    }
    if (!options.inputScript.empty() && options.bot == "walker") {
        result.error = "--input and --bot walker both play the input; give one";
        return result;
    }
    result.options = options;
    return result;
}

}  // namespace app
