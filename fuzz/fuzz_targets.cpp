/*
 * Feeds raw bytes to the scene loader, the scenario tokeniser, the ad settings parser and the
 * notification store, and checks that what comes back is consistent. Each target returns an empty
 * text when its checks hold, else a sentence naming the broken rule, which the harness prints
 * before aborting. The scene and notification targets compare two views of the same input; the
 * other two check ranges and side effects. The notification target also works on disk, in one
 * folder that its calls in a process share.
 */
#include "fuzz_targets.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/components/ads_sdk/network_settings.h"
#include "platform/components/notify/local_notifications.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "registration.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"
#include "scenario_tokenizer.h"

namespace fuzz {

namespace {

// Borrows the input bytes without copying them, so the view is valid only while the caller's
// buffer is.
std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Compares field by field; a field added to the settings must be added here too, or a refused text
// that changes it goes unnoticed.
bool sameSettings(const ads::NetworkSettings& a, const ads::NetworkSettings& b) {
    return a.fill == b.fill && a.latencyFrames == b.latencyFrames && a.jitterFrames == b.jitterFrames &&
           a.watchFrames == b.watchFrames && a.player == b.player && a.rewardCallbacks == b.rewardCallbacks &&
           a.seed == b.seed && a.lockstep == b.lockstep;
}

/// One folder per process for the notification target, emptied before every input.
const std::filesystem::path& scratchFolder() {
    // Created on the first call and kept for the process. The process id in the name keeps fuzzers
    // running side by side out of each other's files.
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("kickstand-fuzz-notify-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

}  // namespace

std::string sceneLoader(const uint8_t* data, size_t size) {
    registerKickstand();  // the component classes a scene names; only the first call acts
    engine::Engine eng;
    auto parsed = engine::SceneLoader::parseText(text(data, size), "fuzz.json", eng);
    const auto all = engine::SceneLoader::checkText(text(data, size), "fuzz.json", eng);
    // Points at the first problem, or is null when the load succeeded. The load's message must
    // then appear word for word in the full list, though not necessarily first.
    if (const std::string* err = parsed.ok() ? nullptr : &parsed.error()) {
        if (all.empty()) return "the load failed (" + *err + ") but checking found nothing";
        if (std::find(all.begin(), all.end(), *err) == all.end())
            return "the load's problem (" + *err + ") is not among those checking found";
        return "";
    }
    if (!all.empty()) return "the file loads but checking found: " + all[0];
    // Only a text that both passes accept gets this far, so commit is exercised with accepted
    // scenes alone.
    engine::SceneLoader::commit(parsed.value(), eng, 0);
    return "";
}

std::string scenarioParser(const uint8_t* data, size_t size) {
    std::istringstream in{std::string(text(data, size))};
    std::string line;
    while (std::getline(in, line)) {
        auto tokens = tokenizeScenarioLine(line);
        if (!tokens) continue;  // a reported mistake
        const auto& list = tokens.value();
        if (list.empty()) continue;
        size_t nameTokens = 0;
        // The name length matters only when a command is found; it must then lie in
        // 1..list.size(). For a line of 2 tokens, 1 and 2 pass while 0 and 3 are findings.
        if (standardScenarioCommands().find(list, nameTokens) && (nameTokens == 0 || nameTokens > list.size()))
            return "a command was found with " + std::to_string(nameTokens) + " name tokens of " +
                   std::to_string(list.size());
    }
    return "";
}

std::string adsNetworkSettings(const uint8_t* data, size_t size) {
    ads::NetworkSettings s;
    const ads::NetworkSettings before = s;
    const engine::Status applied = ads::applyNetworkText(std::string(text(data, size)), s);
    if (!applied && !sameSettings(s, before)) return "refused settings (" + applied.error() + ") changed something";
    // Written as a negated range so that NaN fails too: both comparisons are false for it, whereas
    // "f < 0 || f > 1" would let it through.
    for (double f : s.fill)
        if (!(f >= 0.0 && f <= 1.0)) return "a fill chance outside 0..1 was taken";
    if (s.latencyFrames < 0 || s.jitterFrames < 0 || s.watchFrames < 0 || s.rewardCallbacks < 0)
        return "a negative frame count was taken";
    return "";
}

std::string notificationFile(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const fs::path& folder = scratchFolder();
    std::error_code ec;
    // Also clears files an earlier input left behind, such as one moved aside. The error code
    // overloads report failures without throwing.
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    const std::string file = (folder / "notifications.json").string();
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the read below. Binary mode keeps them unchanged.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::string readError;
    const auto before = notify::LocalNotifications::read(file, &readError);
    const notify::RepeatingNotification n{77, 60, 3600, "Ride", "Come back", {255, 68, 68, 255}, true, false, true,
                                          "icon"};
    std::string aside;
    if (auto scheduled = notify::LocalNotifications::schedule(file, n, &aside); !scheduled)
        return "scheduling failed in a writable folder: " + scheduled.error();
    // Scheduling over an unreadable file must report where the old one went, so its content is not
    // silently overwritten.
    if (!readError.empty() && aside.empty()) return "an unreadable file (" + readError + ") was not moved aside";
    std::string again;
    const auto after = notify::LocalNotifications::read(file, &again);
    if (!again.empty()) return "the file written does not read back: " + again;
    // Counts whole-value matches: 0 means the entry was lost or altered, 2 that it was added
    // twice.
    if (std::count(after.begin(), after.end(), n) != 1) return "the notification scheduled is not in the file once";
    // Entries that read before are kept, unless they had the id just scheduled.
    for (const auto& old : before)
        if (old.id != n.id && std::find(after.begin(), after.end(), old) == after.end())
            return "notification " + std::to_string(old.id) + " was lost";
    return "";
}

const std::vector<Target>& targets() {
    // The harness calls its function directly, not through this table, so a new target has to be
    // entered here as well to be listed.
    static const std::vector<Target> all{{"scene_loader", &sceneLoader},
                                         {"scenario_parser", &scenarioParser},
                                         {"ads_network_settings", &adsNetworkSettings},
                                         {"notification_file", &notificationFile}};
    return all;
}

}  // namespace fuzz
