// Scenario commands of the simulated ad network: configure it while a scenario runs and check what it
// did. The settings belong to the running launch; `relaunch` starts again from the launch settings.
//
//   ads fill all|FORMAT F        chance 0..1 that a load of the format is filled
//   ads latency N [JITTER]       frames between a call and its callback (plus up to JITTER more)
//   ads player watch|close|fail  what the simulated player does with a full-screen ad
//   ads watch N                  frames a full-screen ad stays on screen
//   ads rewards N                reward callbacks per watched rewarded ad
//   ads seed N                   seed of the network's draws
//   ads network TEXT             any of the above in the written form of --ads
//   ads settle                   run frames until nothing is in flight, then one more (lockstep=off:
//                                waiting for the SDK's worker after each frame, bounded by wall time)
//   ads click POSITION           the player taps the banner on screen at POSITION
//   expect ads started BOOL | loads FORMAT N | shown FORMAT N | failed FORMAT N | rewards N |
//              banner POSITION BOOL | onscreen BOOL

#include <chrono>
#include <string>
#include <vector>

#include "game_session.h"
#include "platform/components/ads_sdk/ads_sdk.h"
#include "platform/components/ads_sdk/banner_view.h"
#include "platform/engine/engine.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"

namespace {

using Args = std::vector<std::string>;

ads::AdsSdk& sdkOf(ScenarioContext& ctx) { return ads::AdsSdk::of(ctx.engine()); }

/// Changes the running network; a script mistake ends the file.
void applyNetworkLine(ScenarioContext& ctx, const SourceLine& line, const std::string& settingsText) {
    ads::AdsSdk& sdk = sdkOf(ctx);
    ads::NetworkSettings s = sdk.settings();
    if (auto applied = ads::applyNetworkText(settingsText, s); !applied) return ctx.error(line, applied.error());
    sdk.setSettings(s);
}

std::optional<ads::AdFormat> formatArg(ScenarioContext& ctx, const SourceLine& line, const std::string& arg) {
    auto f = ads::adFormatFromName(arg);
    if (!f) ctx.error(line, "expected banner, interstitial, rewarded or appopen, found \"" + arg + "\"");
    return f;
}

std::optional<ads::AdPosition> positionArg(ScenarioContext& ctx, const SourceLine& line, const std::string& arg) {
    using P = ads::AdPosition;
    for (P p : {P::Top, P::Bottom, P::TopLeft, P::TopRight, P::BottomLeft, P::BottomRight, P::Center})
        if (arg == ads::adPositionName(p)) return p;
    ctx.error(line, "expected a banner position (top, bottom-left, ...), found \"" + arg + "\"");
    return std::nullopt;
}

/// A setting command: its arguments in the written form of --ads.
ScenarioCommand setting(const std::string& word, size_t minArgs, size_t maxArgs, const std::string& usage,
                        const std::string& summary, std::function<std::string(const Args&)> toText) {
    return {"ads " + word, minArgs, maxArgs, usage, summary,
            [toText](ScenarioContext& ctx, const Args& a, const SourceLine& line) { applyNetworkLine(ctx, line, toText(a)); }};
}

void expectCount(ScenarioContext& ctx, const SourceLine& line, const std::string& what, int expected, int actual) {
    ctx.check(line, expected == actual, std::to_string(expected) + " " + what, std::to_string(actual));
}

/// How long `ads settle` waits for the SDK's worker, in wall time, before it reports that the network
/// never settled (only a callback stuck on the worker takes that long).
constexpr std::chrono::seconds kSettleWallTime{30};
constexpr int kSettleFrames = 10000;

/// Runs frames until nothing is in flight, then one more. With lockstep=off the worker delivers on its
/// own time, so after each frame settle waits for the callbacks now due, as a lockstep drain does.
void settle(ScenarioContext& ctx, const Args&, const SourceLine& line) {
    ads::AdsSdk& sdk = sdkOf(ctx);
    GameSession& s = ctx.session();
    const auto deadline = std::chrono::steady_clock::now() + kSettleWallTime;
    bool worker = true;
    auto frame = [&] {
        s.runFrames(1);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        worker = worker && left.count() > 0 && sdk.waitForWorker(left);
    };
    frame();  // flags raised just now are served first
    for (int i = 0; i < kSettleFrames && worker && !sdk.idle() && !s.quitRequested(); ++i) frame();
    frame();  // the frame loop acts on what the last callbacks wrote
    if (!worker)
        ctx.failText(line, "the simulated ad network never settled (its worker was still busy after " +
                               std::to_string(kSettleWallTime.count()) + " s)");
    else if (!sdk.idle())
        ctx.failText(line, "the simulated ad network never settled");
}

void click(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto p = positionArg(ctx, line, a[0]);
    if (!p) return;
    bool any = false;
    for (auto& b : sdkOf(ctx).core()->banners()) {
        if (b->position() != *p || !b->onScreen()) continue;
        b->click();
        any = true;
    }
    ctx.check(line, any, "a banner on screen at " + a[0], "none");
}

void expectAds(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    const std::string usage =
        "expect ads started BOOL | loads FORMAT N | shown FORMAT N | failed FORMAT N | rewards N | "
        "banner POSITION BOOL | onscreen BOOL";
    ads::AdsSdk& sdk = sdkOf(ctx);
    const ads::AdStats st = sdk.stats();
    const std::string& what = a[0];
    auto boolean = [&](size_t i) { return ctx.boolean(line, a[i]); };
    auto boolText = [](bool b) { return std::string(b ? "true" : "false"); };
    if ((what == "started" || what == "onscreen") && a.size() == 2) {
        auto want = boolean(1);
        if (!want) return;
        bool actual = what == "started" ? sdk.initialized() : sdk.fullScreenOnScreen();
        ctx.check(line, actual == *want, what + " " + boolText(*want), boolText(actual));
    } else if (what == "rewards" && a.size() == 2) {
        auto n = ctx.int32(line, a[1]);
        if (n) expectCount(ctx, line, "rewards earned", *n, st.rewardsEarned);
    } else if ((what == "loads" || what == "shown" || what == "failed") && a.size() == 3) {
        auto f = formatArg(ctx, line, a[1]);
        auto n = f ? ctx.int32(line, a[2]) : std::nullopt;
        if (!n) return;
        const auto& table = what == "loads" ? st.loadsRequested : what == "shown" ? st.shown : st.failedToPresent;
        const char* label = what == "loads" ? " loads requested" : what == "shown" ? " ads shown" : " ads failed to present";
        expectCount(ctx, line, std::string(ads::adFormatName(*f)) + label, *n, st.of(table, *f));
    } else if (what == "banner" && a.size() == 3) {
        auto p = positionArg(ctx, line, a[1]);
        auto want = p ? boolean(2) : std::nullopt;
        if (!want) return;
        bool actual = sdk.bannerOnScreen(*p);
        ctx.check(line, actual == *want, "banner at " + a[1] + (*want ? " on screen" : " not on screen"),
                  actual ? "on screen" : "not on screen");
    } else {
        ctx.error(line, "usage: " + usage);
    }
}

}  // namespace

void registerAdsScenarioCommands(ScenarioCommands& commands) {
    commands.add({
        setting("fill", 2, 2, "ads fill all|FORMAT F", "chance 0..1 that a load is filled",
                [](const Args& a) { return (a[0] == "all" ? std::string("fill") : a[0]) + "=" + a[1]; }),
        setting("latency", 1, 2, "ads latency N [JITTER]", "frames before each SDK callback",
                [](const Args& a) { return "latency=" + a[0] + (a.size() > 1 ? ",jitter=" + a[1] : std::string(",jitter=0")); }),
        setting("player", 1, 1, "ads player watch|close|fail", "what the simulated player does with a full-screen ad",
                [](const Args& a) { return "player=" + a[0]; }),
        setting("watch", 1, 1, "ads watch N", "frames a full-screen ad stays on screen",
                [](const Args& a) { return "watch=" + a[0]; }),
        setting("rewards", 1, 1, "ads rewards N", "reward callbacks per watched rewarded ad",
                [](const Args& a) { return "rewards=" + a[0]; }),
        setting("seed", 1, 1, "ads seed N", "seed of the simulated network", [](const Args& a) { return "seed=" + a[0]; }),
        setting("network", 1, 1, "ads network TEXT", "settings as for --ads (fill=1,player=close,lockstep=off,...)",
                [](const Args& a) { return a[0]; }),
        {"ads settle", 0, 0, "ads settle", "run frames until the ad network has nothing in flight", settle},
        {"ads click", 1, 1, "ads click POSITION", "tap the banner on screen there (a check)", click},
        {"expect ads", 2, 3, "expect ads started|loads|shown|failed|rewards|banner|onscreen ...",
         "what the ad network did", expectAds},
    });
}
