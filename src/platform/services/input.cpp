/*
 * Queued key and pointer events become the state one frame sees. beginFrame() replays the key
 * queue in order against held_, which carries over between frames, while down_ and up_ start
 * empty. Axes bypass the queue: setAxis() clamps and stores at once.
 */
#include "platform/services/input.h"

#include <algorithm>

namespace engine {

namespace {
struct KeyNameEntry {
    KeyCode key;
    const char* name;
};
constexpr KeyNameEntry kKeyNames[] = {
    {KeyCode::Escape, "Escape"},       {KeyCode::F, "F"},
    {KeyCode::C, "C"},                 {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::W, "W"},                 {KeyCode::A, "A"},
    {KeyCode::S, "S"},                 {KeyCode::D, "D"},
    {KeyCode::UpArrow, "UpArrow"},     {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::LeftArrow, "LeftArrow"}, {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::Space, "Space"},         {KeyCode::Return, "Return"},
};
}  // namespace

const char* keyName(KeyCode k) {
    for (auto& e : kKeyNames)
        if (e.key == k) return e.name;
    return "?";
}

std::optional<KeyCode> keyFromName(const std::string& name) {
    for (auto& e : kKeyNames)
        if (name == e.name) return e.key;
    return std::nullopt;
}

float Input::getAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::setAxis(const std::string& name, float value) { axes_[name] = std::clamp(value, -1.0f, 1.0f); }

void Input::beginFrame() {
    // Most frames bring no input: touch only what holds something.
    if (!down_.empty()) down_.clear();
    if (!up_.empty()) up_.clear();
    for (auto& e : queued_) {
        if (e.down) {
            // Pressing a key already held is no new down. A press and release in one step leave
            // the key in both down_ and up_, but not in held_.
            if (!held_.count(e.key)) down_.insert(e.key);
            held_.insert(e.key);
        } else if (held_.erase(e.key)) {
            up_.insert(e.key);
        }
    }
    queued_.clear();
    // With nothing queued, the swap still empties pointerEvents_, so events last one frame.
    if (!pointerEvents_.empty() || !queuedPointer_.empty()) {
        pointerEvents_.swap(queuedPointer_);
        queuedPointer_.clear();
    }
    // A tap is held for exactly one frame: it goes up at the next input step.
    if (!tapRelease_.empty()) {
        // Queued after queued_.clear(), or the release would be lost and the key would stay held.
        for (KeyCode k : tapRelease_) queued_.push_back({k, false});
        tapRelease_.clear();
    }
}

}  // namespace engine
