/*
 * Lines go into a bounded deque and on to the sinks before trimming. dropped_ counts the lines
 * removed, so numbering never shifts. CountingSink registers as a sink and keeps its own totals,
 * which trimming cannot reduce.
 */
#include "platform/services/log.h"

#include <algorithm>

namespace engine {

const char* logLevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::write(LogLevel level, const std::string& text, const char* channel) {
    // The channel pointer is stored without copying its text, which must outlive the line.
    lines_.push_back({level, text, frame, channel ? channel : ""});
    // Sinks first, so one that reads lines() still finds this line even at capacity 0.
    if (!sinks_.empty()) {
        // A copy, since a sink that writes or clears could remove the line before later sinks get
        // it.
        const LogLine line = lines_.back();
        for (size_t i = 0; i < sinks_.size(); ++i) sinks_[i].second(line);
    }
    while (lines_.size() > capacity_) {
        lines_.pop_front();
        ++dropped_;
    }
}

void Log::setCapacity(size_t lines) {
    capacity_ = lines;
    while (lines_.size() > capacity_) {
        lines_.pop_front();
        ++dropped_;
    }
}

void Log::clear() {
    // With 5 dropped and 3 held, dropped_ becomes 8 and the next line is number 8.
    dropped_ += lines_.size();
    lines_.clear();
}

int Log::count(const std::string& fragment) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level != LogLevel::Debug && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int Log::countExact(const std::string& text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level != LogLevel::Debug && l.text == text) ++n;
    return n;
}

Log::SinkId Log::addSink(Sink sink) {
    sinks_.emplace_back(nextSink_, std::move(sink));
    return nextSink_++;
}

void Log::removeSink(SinkId id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

// The lambda holds `this`, so the destructor must remove it, and the log must outlive this object.
CountingSink::CountingSink(Log& log) : log_(log) {
    id_ = log_.addSink([this](const LogLine& l) {
        ++total_;
        ++byLevel_[static_cast<int>(l.level)];
        for (auto& [fragment, n] : watched_)
            if (l.text.find(fragment) != std::string::npos) ++n;
    });
}

CountingSink::~CountingSink() { log_.removeSink(id_); }

// An unwatched fragment gives 0, just like a watched one not yet seen.
int CountingSink::count(const std::string& fragment) const {
    for (auto& [f, n] : watched_)
        if (f == fragment) return n;
    return 0;
}

}  // namespace engine
