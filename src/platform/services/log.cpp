#include "platform/services/log.h"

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

void Log::write(LogLevel level, const std::string& text) {
    lines_.push_back({level, text, frame});
    if (sink) sink(lines_.back());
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

}  // namespace engine
