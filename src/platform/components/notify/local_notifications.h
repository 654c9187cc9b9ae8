#pragma once
// The local-notification package: repeating reminders scheduled on the device. Headless, the scheduled
// notifications are kept in "notifications.json" in the save directory (next to the saved data), where
// a player or a test can read them; a memory-only store keeps no file. Each scheduling logs one info line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/result.h"

namespace engine {
class Engine;
class PreferenceStore;
}  // namespace engine

namespace notify {

/// An 8-bit-per-channel colour.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

struct RepeatingNotification {
    int id = 0;
    int delaySeconds = 0;    ///< before the first notification
    int timeoutSeconds = 0;  ///< the repeat interval
    std::string title;
    std::string message;
    Color32 color;
    bool sound = true;
    bool vibration = false;
    bool lights = true;
    std::string largeIcon;
    bool operator==(const RepeatingNotification&) const = default;
};

class LocalNotifications {
public:
    /// "<folder of the store file>/notifications.json"; empty for a memory-only store.
    static std::string fileFor(const engine::PreferenceStore& store);

    /// Schedules a repeating notification, replacing one scheduled earlier with the same id, and
    /// writes the file of `engine`'s save directory (if it has one). Arguments in the package's order.
    static void sendRepeatingNotification(engine::Engine& engine, int id, int delaySeconds, int timeoutSeconds,
                                          const std::string& title, const std::string& message, Color32 color,
                                          bool sound, bool vibration, bool lights, const std::string& largeIcon);

    /// The notifications scheduled in `file`; empty when it is missing. A file that cannot be read as
    /// ours reads as empty (and `error`, when given, says why).
    static std::vector<RepeatingNotification> read(const std::string& file, std::string* error = nullptr);
    /// Adds `n` to `file` (replacing the same id) and writes it whole through a temporary file, so a
    /// reader never sees half a file. A file that cannot be read as ours is renamed to
    /// "<file>.unreadable" first, or "<file>.unreadable-2", -3, ... when that is taken (its new name in
    /// `setAside`); a folder of that name is left alone and nothing is written, and the schedule fails
    /// with the reason.
    [[nodiscard]] static engine::Status schedule(const std::string& file, const RepeatingNotification& n,
                                                 std::string* setAside = nullptr);
};

}  // namespace notify
