#pragma once
// The engine log: every line kept in order so tests and scenarios can query it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };
const char* logLevelName(LogLevel l);

struct LogLine {
    LogLevel level;
    std::string text;
    int64_t frame;
};

class Log {
public:
    /// Gameplay lines (the texts the game defines) go to info, warning or error.
    void info(const std::string& text) { write(LogLevel::Info, text); }
    void warning(const std::string& text) { write(LogLevel::Warning, text); }
    void error(const std::string& text) { write(LogLevel::Error, text); }
    /// Engine diagnostics, kept apart from the gameplay lines.
    void debug(const std::string& text) { write(LogLevel::Debug, text); }
    void write(LogLevel level, const std::string& text);

    const std::vector<LogLine>& lines() const { return lines_; }
    /// Lines at info level or above whose text contains `fragment`.
    int count(const std::string& fragment) const;
    bool contains(const std::string& fragment) const { return count(fragment) > 0; }
    /// Lines whose text is exactly `text`.
    int countExact(const std::string& text) const;
    void clear() { lines_.clear(); }

    /// Called for every line as it is written (the console echo of `kickstand play`).
    std::function<void(const LogLine&)> sink;
    /// Frame number stamped on new lines; the engine keeps it current.
    int64_t frame = 0;

private:
    std::vector<LogLine> lines_;
};

}  // namespace engine
