/*
 * Parses comma-separated settings such as "fill=0.5,latency=3". Items are applied from left to
 * right to a copy, which replaces the caller's settings only after the whole text is accepted, so
 * an error leaves them untouched.
 */
#include "platform/components/ads_sdk/network_settings.h"

#include <charconv>
#include <limits>

namespace ads {

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Parsing stops at the first unusable character, so the end check is what rejects "12x".
    return ec == std::errc() && p == text.data() + text.size();
}

bool parseFrames(const std::string& text, int& out) {
    long long v = 0;
    // The range is checked in the wider type, before narrowing to int.
    if (!parseNumber(text, v) || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseChance(const std::string& text, double& out) {
    double v = 0;
    // The negated range also rejects NaN, which from_chars can parse and which fails both
    // comparisons.
    if (!parseNumber(text, v) || !(v >= 0.0 && v <= 1.0)) return false;
    out = v;
    return true;
}

}  // namespace

engine::Status applyNetworkText(const std::string& settingsText, NetworkSettings& s) {
    NetworkSettings next = s;
    size_t start = 0;
    while (start <= settingsText.size()) {
        size_t end = settingsText.find(',', start);
        if (end == std::string::npos) end = settingsText.size();
        std::string item = settingsText.substr(start, end - start);
        start = end + 1;
        // Empty items are skipped: "fill=1,,seed=2," is valid, and an empty text changes nothing.
        if (item.empty()) {
            if (end == settingsText.size()) break;
            continue;
        }
        size_t eq = item.find('=');
        if (eq == std::string::npos) return engine::fail("\"" + item + "\": expected name=value");
        std::string name = item.substr(0, eq), value = item.substr(eq + 1);
        bool ok = true;
        if (name == "fill") {
            double f = 0;
            ok = parseChance(value, f);
            // This overwrites every format, so order matters: "fill=1,banner=0" leaves banners at
            // 0, but "banner=0,fill=1" sets them to 1.
            if (ok) next.fill.fill(f);
        } else if (auto format = adFormatFromName(name)) {
            ok = parseChance(value, next.fillOf(*format));
        } else if (name == "latency") {
            ok = parseFrames(value, next.latencyFrames);
        } else if (name == "jitter") {
            ok = parseFrames(value, next.jitterFrames);
        } else if (name == "watch") {
            // Unlike the other frame counts, 0 is refused here; the copy may already hold it, but
            // is discarded on failure.
            ok = parseFrames(value, next.watchFrames) && next.watchFrames > 0;
        } else if (name == "rewards") {
            ok = parseFrames(value, next.rewardCallbacks);
        } else if (name == "seed") {
            ok = parseNumber(value, next.seed);
        } else if (name == "player") {
            auto a = playerActionFromName(value);
            ok = a.has_value();
            if (ok) next.player = *a;
        } else if (name == "lockstep") {
            ok = value == "on" || value == "off";
            next.lockstep = value == "on";
        } else {
            return engine::fail("\"" + name + "\": unknown setting (fill, banner, interstitial, rewarded, appopen, "
                                "latency, jitter, watch, rewards, seed, player, lockstep)");
        }
        if (!ok) return engine::fail("\"" + item + "\": bad value");
        if (end == settingsText.size()) break;
    }
    s = next;
    return engine::okStatus();
}

}  // namespace ads
