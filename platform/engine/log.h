// The debug log.
//
// Messages go to every sink; the default sink writes to standard error. Tests add a `LogCapture`
// to assert exact texts. `Contain` runs an engine-invoked callback so that an exception it throws
// is logged and ends only that callback.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogType { Log, Warning, Error, Exception };

struct LogEntry {
    LogType type;
    std::string message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogType type, std::string_view message, const Object* context) = 0;
};

class Debug {
public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(const std::exception& error, const Object* context = nullptr);
    static void Break() {}

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // The standard-error sink; the headless runner quiets it with `SetConsoleEnabled(false)`.
    static void SetConsoleEnabled(bool enabled);

    static void Write(LogType type, std::string_view message, const Object* context);
};

// Records every message while it lives.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    void Write(LogType type, std::string_view message, const Object* context) override;

    const std::vector<LogEntry>& entries() const { return captured; }
    bool Contains(LogType type, std::string_view text) const;
    int Count(LogType type) const;
    void Clear() { captured.clear(); }

private:
    std::vector<LogEntry> captured;
};

template <class F>
void Contain(const Object* context, F&& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        Debug::LogException(error, context);
    } catch (...) {
        Debug::Write(LogType::Exception, "unknown exception", context);
    }
}

}  // namespace engine
