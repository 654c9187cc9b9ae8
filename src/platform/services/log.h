#pragma once
// The engine log: the latest lines in order, so tests and scenarios can query them. It is a bounded
// ring (a long play session must not grow without end): past `capacity()` lines the oldest go. Lines
// are numbered from 0 for the whole life of the log, so a reader that keeps its place by number
// (`written()`) notices what it missed. Sinks see every line as it is written, dropped later or not.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };
const char* logLevelName(LogLevel l);

struct LogLine {
    LogLevel level;
    std::string text;
    int64_t frame;
    /// Who wrote it when that is not the game: "prefs" for the preference store, else empty.
    const char* channel = "";
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;
    using SinkId = int;
    static constexpr size_t kDefaultCapacity = 20000;
    static constexpr size_t kUnbounded = std::numeric_limits<size_t>::max();

    /// Gameplay lines (the texts the game defines) go to info, warning or error.
    void info(const std::string& text) { write(LogLevel::Info, text); }
    void warning(const std::string& text) { write(LogLevel::Warning, text); }
    void error(const std::string& text) { write(LogLevel::Error, text); }
    /// Engine diagnostics, kept apart from the gameplay lines.
    void debug(const std::string& text) { write(LogLevel::Debug, text); }
    void write(LogLevel level, const std::string& text, const char* channel = "");

    /// The lines still held, oldest first; lines()[i] is line number firstNumber() + i.
    const std::deque<LogLine>& lines() const { return lines_; }
    /// Number of the oldest line held (how many have been dropped).
    size_t firstNumber() const { return dropped_; }
    /// Number the next line will get: every line ever written.
    size_t written() const { return dropped_ + lines_.size(); }
    /// Lines held at most; setting it lower drops the oldest at once.
    size_t capacity() const { return capacity_; }
    void setCapacity(size_t lines);

    /// Lines at info level or above whose text contains `fragment`.
    int count(const std::string& fragment) const;
    bool contains(const std::string& fragment) const { return count(fragment) > 0; }
    /// Lines whose text is exactly `text`.
    int countExact(const std::string& text) const;
    /// Forgets the lines held; numbering goes on.
    void clear();

    /// Calls `sink` for every line from now on, until removed.
    SinkId addSink(Sink sink);
    void removeSink(SinkId id);

    /// Frame number stamped on new lines; the engine keeps it current.
    int64_t frame = 0;

private:
    std::deque<LogLine> lines_;
    size_t dropped_ = 0;
    size_t capacity_ = kDefaultCapacity;
    std::vector<std::pair<SinkId, Sink>> sinks_;
    SinkId nextSink_ = 1;
};

/// Counts the lines written to a log while it is attached, however many the ring has dropped since:
/// what a test that runs long, or writes many lines, checks against.
class CountingSink {
public:
    explicit CountingSink(Log& log);
    ~CountingSink();
    CountingSink(const CountingSink&) = delete;
    CountingSink& operator=(const CountingSink&) = delete;

    int total() const { return total_; }
    int count(LogLevel level) const { return byLevel_[static_cast<int>(level)]; }
    /// Lines (any level) containing `fragment`; counted only for fragments asked for before the lines came.
    void watch(const std::string& fragment) { watched_.push_back({fragment, 0}); }
    int count(const std::string& fragment) const;

private:
    Log& log_;
    Log::SinkId id_;
    int total_ = 0;
    int byLevel_[4] = {0, 0, 0, 0};
    std::vector<std::pair<std::string, int>> watched_;
};

}  // namespace engine
