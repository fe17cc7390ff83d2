/*
 * Sends log messages to stderr and to registered sinks. The Debug functions all go through Write
 * and share the one LogState, which has no lock of its own. LogCapture is a sink that registers
 * itself when built, keeps a copy of each message and leaves when destroyed.
 */
#include "platform/engine/log.h"

#include "platform/engine/object.h"

#include <algorithm>
#include <cstdio>
#include <typeinfo>

#include <cxxabi.h>

namespace engine {
namespace {

struct LogState {
    // Not owned: a sink has to be removed before it is destroyed.
    std::vector<LogSink*> sinks;
    bool console = true;
};

LogState& State() {
    // Built on first use, so logging already works while other static objects are being set up.
    static LogState state;
    return state;
}

const char* Label(LogType type) {
    switch (type) {
        case LogType::Log: return "Log";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

// Names the thrown type itself, not std::exception, because typeid looks at the object behind the
// reference.
std::string TypeName(const std::exception& error) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(error).name();
    // The demangler allocates its result with malloc and leaves it to the caller; freeing null
    // does nothing.
    std::free(demangled);
    return name;
}

}  // namespace

void Debug::Write(LogType type, std::string_view message, const Object* context) {
    LogState& state = State();
    if (state.console) {
        // A string_view need not end in a zero byte, so the length is passed along.
        std::fprintf(stderr, "[%s] %.*s\n", Label(type), static_cast<int>(message.size()), message.data());
    }
    // A sink may remove itself while writing.
    const auto sinks = state.sinks;
    // A sink removed during this loop still gets the current message from the copied list, so it
    // must stay alive until then.
    for (LogSink* sink : sinks) sink->Write(type, message, context);
}

void Debug::Log(std::string_view message, const Object* context) { Write(LogType::Log, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) { Write(LogType::Warning, message, context); }
void Debug::LogError(std::string_view message, const Object* context) { Write(LogType::Error, message, context); }

void Debug::LogException(const std::exception& error, const Object* context) {
    Write(LogType::Exception, TypeName(error) + ": " + error.what(), context);
}

// A sink added twice gets each message twice; RemoveSink drops all its entries at once.
void Debug::AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void Debug::RemoveSink(LogSink* sink) { std::erase(State().sinks, sink); }

void Debug::SetConsoleEnabled(bool enabled) { State().console = enabled; }

LogCapture::LogCapture() { Debug::AddSink(this); }
LogCapture::~LogCapture() { Debug::RemoveSink(this); }

void LogCapture::Write(LogType type, std::string_view message, const Object*) {
    captured.push_back({type, std::string(message)});
}

// Matches any part of the message, so an empty text finds any entry of that type.
bool LogCapture::Contains(LogType type, std::string_view text) const {
    return std::any_of(captured.begin(), captured.end(), [&](const LogEntry& e) {
        return e.type == type && e.message.find(text) != std::string::npos;
    });
}

int LogCapture::Count(LogType type) const {
    return static_cast<int>(std::count_if(captured.begin(), captured.end(), [&](const LogEntry& e) { return e.type == type; }));
}

}  // namespace engine
