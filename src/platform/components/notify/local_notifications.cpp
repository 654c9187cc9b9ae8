/*
 * Keeps repeating notifications in a JSON file beside the saved data, one entry per id. Scheduling
 * reads the whole list, replaces or adds one entry and writes everything back through a temporary
 * file. A file that cannot be read properly is moved aside rather than overwritten, and the
 * entries that could be read go into the new one. Failures come back as a status or an error text,
 * which the sending method turns into log warnings.
 */
#include "platform/components/notify/local_notifications.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"

namespace notify {

namespace {

using Json = nlohmann::json;

// The keys must match those fromJson() asks for, since it rejects an entry with one missing.
Json toJson(const RepeatingNotification& n) {
    return Json{{"id", n.id},
                {"delay", n.delaySeconds},
                {"timeout", n.timeoutSeconds},
                {"title", n.title},
                {"message", n.message},
                {"color", {n.color.r, n.color.g, n.color.b, n.color.a}},
                {"sound", n.sound},
                {"vibration", n.vibration},
                {"lights", n.lights},
                {"largeIcon", n.largeIcon}};
}

// A whole number that fits an int; anything else (a fraction, a huge value, a text) is no value.
std::optional<int> intField(const Json& j, const char* name) {
    // at() throws when the field is missing; fromJson() catches that.
    const Json& v = j.at(name);
    if (!v.is_number_integer()) return std::nullopt;
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
    // each is checked in its own type before narrowing. 3000000000 exceeds the int maximum of
    // 2147483647 and gives no value.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
}

// All or nothing: a missing field, a wrong type or a bad colour rejects the entry. Library
// exceptions end here, so callers only see an empty result.
std::optional<RepeatingNotification> fromJson(const Json& j) {
    try {
        RepeatingNotification n;
        auto id = intField(j, "id"), delay = intField(j, "delay"), timeout = intField(j, "timeout");
        if (!id || !delay || !timeout) return std::nullopt;
        n.id = *id;
        n.delaySeconds = *delay;
        n.timeoutSeconds = *timeout;
        n.title = j.at("title").get<std::string>();
        n.message = j.at("message").get<std::string>();
        const Json& c = j.at("color");
        if (!c.is_array() || c.size() != 4) return std::nullopt;
        for (const Json& channel : c)
            if (!channel.is_number_unsigned() || channel.get<unsigned>() > 255) return std::nullopt;
        // The range was tested first because the conversion to a byte would turn 256 into 0.
        n.color = Color32{c[0].get<uint8_t>(), c[1].get<uint8_t>(), c[2].get<uint8_t>(), c[3].get<uint8_t>()};
        n.sound = j.at("sound").get<bool>();
        n.vibration = j.at("vibration").get<bool>();
        n.lights = j.at("lights").get<bool>();
        n.largeIcon = j.at("largeIcon").get<std::string>();
        return n;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// An empty result means there is no place on disk to keep notifications. Otherwise the file shares
// the store's folder: "save/prefs.db" gives "save/notifications.json".
std::string LocalNotifications::fileFor(const engine::PreferenceStore& store) {
    const std::string& path = store.path();
    if (path.empty() || path == ":memory:") return "";
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return (folder / "notifications.json").string();
}

// The result and the error are independent: a file with one malformed entry returns the others and
// also sets the error. A missing file is an empty list without error.
std::vector<RepeatingNotification> LocalNotifications::read(const std::string& file, std::string* error) {
    std::vector<RepeatingNotification> out;
    std::error_code ec;
    // The overload with an error code does not throw; a missing file simply counts as not
    // existing.
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (error)
            *error = file + (std::filesystem::is_directory(status) ? ": is a folder, not a notification file"
                                                                    : ": is not a regular file");
        return out;
    }
    std::ifstream in(file);
    if (!in) {
        // Missing is empty; present but unopenable must not read as empty, or scheduling would replace it.
        if (std::filesystem::exists(file, ec) && error) *error = file + ": cannot be opened";
        return out;
    }
    // With exceptions off, broken JSON gives a discarded value, tested next.
    Json doc = Json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("notifications") || !doc["notifications"].is_array()) {
        if (error) *error = file + ": not a notification file";
        return out;
    }
    for (const Json& j : doc["notifications"]) {
        auto n = fromJson(j);
        if (!n) {
            // Reading goes on, so one bad entry does not cost the rest; the error makes schedule()
            // keep a copy of the file.
            if (error) *error = file + ": a notification entry is malformed";
            continue;
        }
        out.push_back(*n);
    }
    return out;
}

// On failure the status holds the reason. `setAside` is written only when an old file was moved,
// and then names its new place.
engine::Status LocalNotifications::schedule(const std::string& file, const RepeatingNotification& n,
                                          std::string* setAside) {
    std::string readError;
    std::vector<RepeatingNotification> all = read(file, &readError);
    if (!readError.empty()) {
        std::error_code ec;
        // A folder (or a device) of that name is the player's, not a damaged file of ours: leave it be.
        if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
            return engine::fail(readError);
        // Not ours or damaged: keep it for the player to look at rather than write over it, and never
        // over an earlier copy (numbered as the saved data's copies are).
        std::string aside = file + ".unreadable";
        // Tries ".unreadable", then ".unreadable-2", "-3" and so on. The symlink test catches
        // links to nothing, for which exists() is false but which a rename would replace.
        for (int copy = 2; std::filesystem::exists(aside, ec) || std::filesystem::is_symlink(aside, ec); ++copy)
            aside = file + ".unreadable-" + std::to_string(copy);
        std::filesystem::rename(file, aside, ec);
        // If the old file cannot be moved, nothing is written and it stays as it was.
        if (ec) return engine::fail(readError + "; cannot move it aside");
        if (setAside) *setAside = aside;  // the entries that did read are carried over
    }
    // Scheduling an id again replaces its entry, which moves to the end of the list.
    std::erase_if(all, [&](const RepeatingNotification& o) { return o.id == n.id; });
    all.push_back(n);
    Json list = Json::array();
    for (const auto& o : all) list.push_back(toJson(o));
    Json doc{{"notifications", list}};

    // The list is first written in full beside the target, then renamed over it, so a write that
    // fails halfway leaves the old file intact.
    std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return engine::fail("cannot write " + tmp);
        out << doc.dump(2) << '\n';
        // Buffered output may fail only when it is flushed, for example on a full disk, so the
        // stream is tested again afterwards. The enclosing block closes the file before the
        // rename.
        out.flush();
        if (!out) return engine::fail("cannot write " + tmp);
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        // Reuses ec, so a failed clean-up is ignored and the rename failure is what gets reported.
        std::filesystem::remove(tmp, ec);
        return engine::fail("cannot replace " + file);
    }
    return {};
}

// Failing to keep the notification does not reach the caller: it is logged as a warning, and the
// closing info line states whether and where it was kept.
void LocalNotifications::sendRepeatingNotification(engine::Engine& engine, int id, int delaySeconds, int timeoutSeconds,
                                                   const std::string& title, const std::string& message, Color32 color,
                                                   bool sound, bool vibration, bool lights,
                                                   const std::string& largeIcon) {
    RepeatingNotification n{id, delaySeconds, timeoutSeconds, title, message, color, sound, vibration, lights, largeIcon};
    std::string file = fileFor(engine.prefs());
    std::string where = file.empty() ? "not kept: the saved data is in memory only" : "kept in " + file;
    if (!file.empty()) {
        std::string aside;
        if (auto scheduled = schedule(file, n, &aside); !scheduled) {
            engine.log().warning("Notification " + std::to_string(id) + " not kept: " + scheduled.error());
            where = "not kept";
        } else if (!aside.empty()) {
            // Here scheduling worked, but the old file was damaged; the player is told where it
            // went.
            engine.log().warning("Notification file " + file + " could not be read; moved to " + aside);
        }
    }
    engine.log().info("Notification " + std::to_string(id) + " scheduled: \"" + title + "\" in " +
                      std::to_string(delaySeconds) + " s, repeating (timeout " + std::to_string(timeoutSeconds) +
                      " s); " + where);
}

}  // namespace notify
