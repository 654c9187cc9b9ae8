#pragma once
// Keyboard state per frame: went down, held, went up. Presses made between frames take effect at the
// input step of the next frame.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

enum class KeyCode { Escape, F, C, LeftShift, W, A, S, D, UpArrow, DownArrow, LeftArrow, RightArrow, Space, Return };
const char* keyName(KeyCode k);
std::optional<KeyCode> keyFromName(const std::string& name);

class Input {
public:
    bool getKeyDown(KeyCode k) const { return down_.count(k) > 0; }
    bool getKey(KeyCode k) const { return held_.count(k) > 0; }
    bool getKeyUp(KeyCode k) const { return up_.count(k) > 0; }

    /// Queue a key going down / up for the next input step.
    void press(KeyCode k) { queued_.push_back({k, true}); }
    void release(KeyCode k) { queued_.push_back({k, false}); }
    /// A tap: down (and held) at the next input step, up at the one after.
    void tap(KeyCode k) {
        press(k);
        tapRelease_.push_back(k);
    }

    /// Named analogue axes in -1..1 ("Horizontal", "Vertical"), for the vehicle kits; 0 if never set.
    float getAxis(const std::string& name) const;
    void setAxis(const std::string& name, float value);

    /// Pointer (mouse or touch) events in screen pixels, origin top left. `id` tells fingers apart
    /// (0 is the mouse). Queued like keys: they take effect at the next input step.
    struct PointerEvent {
        int id = 0;
        float x = 0, y = 0;
        bool down = false;  ///< true: pressed here; false: let go here
    };
    void pointerDown(float x, float y, int id = 0) { queuedPointer_.push_back({id, x, y, true}); }
    void pointerUp(float x, float y, int id = 0) { queuedPointer_.push_back({id, x, y, false}); }
    /// The pointer events of this frame, in order.
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

    /// The engine's input step: applies queued presses and releases.
    void beginFrame();

private:
    struct Event {
        KeyCode key;
        bool down;
    };
    std::vector<Event> queued_;
    std::vector<PointerEvent> queuedPointer_, pointerEvents_;
    std::vector<KeyCode> tapRelease_;
    std::set<KeyCode> held_, down_, up_;
    std::map<std::string, float> axes_;
};

}  // namespace engine
