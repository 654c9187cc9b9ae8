// Scenario commands of the application around the game: saved data, network reachability, the time
// scale, the background, opened addresses, quitting, and sound.

#include <algorithm>
#include <cmath>
#include <vector>

#include "game_session.h"
#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"
#include "scenario_support.h"

using namespace scenario;

namespace {

// ---------------------------------------------------------------- saved data

void setPref(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    // A word that is not a 32-bit integer leaves v empty, and the saved data stays as it was.
    auto v = ctx.int32(line, a[1]);
    if (v) ctx.engine().prefs().setInt(a[0], *v);
}

void deletePref(ScenarioContext& ctx, const Args& a, const SourceLine&) { ctx.engine().prefs().deleteKey(a[0]); }

void expectPref(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto& p = ctx.engine().prefs();
    // Built before the branches so that each failure report can tell a missing key from a stored
    // 0: "absent (reads 0)" against "0".
    const std::string actual = p.hasKey(a[0]) ? std::to_string(p.getInt(a[0])) : "absent (reads 0)";
    if (a.size() == 2 && a[1] == "present") return (void)ctx.check(line, p.hasKey(a[0]), a[0] + " present", actual);
    if (a.size() == 2 && a[1] == "absent") return (void)ctx.check(line, !p.hasKey(a[0]), a[0] + " absent", actual);
    // The second word is neither present nor absent here, so `expect pref coins 5` asks for
    // equality with 5.
    if (a.size() == 2) {
        auto v = ctx.int32(line, a[1]);
        // An absent key reads 0, as the game sees it; `absent` tells the two apart.
        if (v) ctx.check(line, p.getInt(a[0]) == *v, a[0] + " " + a[1], actual);
        return;
    }
    // Three words are KEY OP INT. The operator has to be a bare word: a quoted one is refused even
    // when compareFromWord knows it.
    auto op = compareFromWord(a[1]);
    if (!op || line.quoted(1)) return ctx.error(line, "usage: expect pref KEY [OP] INT|present|absent");
    auto v = ctx.int32(line, a[2]);
    if (!v) return;
    Expectation e{*op, json(*v), -1};
    // An absent key takes part in the comparison as 0, while the report still calls it absent.
    ctx.check(line, satisfies(e, json(p.getInt(a[0]))), a[0] + " " + describe(e), actual);
}

// ---------------------------------------------------------------- application

void setReach(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    using R = engine::NetworkReachability;
    // Bound by reference, so an assignment below changes the running engine's application. An
    // unknown word is reported and leaves the reachability alone.
    auto& app = ctx.engine().application();
    if (a[0] == "none")
        app.internetReachability = R::NotReachable;
    else if (a[0] == "carrier")
        app.internetReachability = R::ReachableViaCarrierDataNetwork;
    else if (a[0] == "local")
        app.internetReachability = R::ReachableViaLocalAreaNetwork;
    else
        ctx.error(line, "expected none, carrier or local, found \"" + a[0] + "\"");
}

void setTimeScale(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto v = ctx.number(line, a[0]);
    if (!v) return;
    // Both ends are allowed, so 0 and the maximum pass. The message spells out 100 as text and has
    // to follow if kMaxTimeScale changes.
    if (*v < 0 || *v > engine::Time::kMaxTimeScale) return ctx.error(line, "set timescale needs a scale in [0, 100]");
    ctx.engine().time().timeScale = static_cast<float>(*v);
}

/// expect NAME F [TOL] of one number the engine reports.
ScenarioHandler expectNumber(std::string what, std::function<double(ScenarioContext&)> read) {
    // The handler stays in the command table after this function has returned, so what and read
    // are captured by value; references to them would dangle.
    return [what, read](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
        auto want = ctx.number(line, a[0]);
        // -1 marks a tolerance the script left out. An unreadable number and an unreadable
        // tolerance both leave tol empty, so one test covers the two.
        auto tol = want ? optionalTolerance(ctx, line, a, 1, -1) : std::nullopt;
        if (!tol) return;
        // Rounds the double from read to float precision, the precision in which the commands here
        // set these values.
        const double v = static_cast<float>(read(ctx));
        // For the -1 marker jsonNear applies its own default closeness; `expect volume 0.5 0.1`
        // hands it 0.1 instead.
        const bool ok = *tol < 0 ? jsonNear(*want, v) : jsonNear(*want, v, *tol);
        ctx.check(line, ok, what + " " + jsonText(*want), jsonText(v));
    };
}

void background(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto on = ctx.onOff(line, a[0]);
    if (on) ctx.engine().setBackground(*on);
}

void expectOpened(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    const auto& urls = ctx.engine().application().openedUrls();
    // Holds the full list of opened addresses for the reports, so a failed check shows what the
    // game did open.
    std::string all;
    for (auto& u : urls) all += (all.empty() ? "" : ", ") + quote(u);
    if (all.empty()) all = "nothing opened";
    // A bare `count` asks for the total number of addresses; a quoted "count" is looked up as an
    // address.
    if (a[0] == "count" && !line.quoted(0)) {
        if (a.size() != 2) return ctx.error(line, "usage: expect opened count N");
        auto n = ctx.int32(line, a[1]);
        if (n) ctx.check(line, static_cast<int>(urls.size()) == *n, std::to_string(*n) + " addresses opened", all);
        return;
    }
    // Compares whole addresses and counts repeats: after A, B, A the result for A is 2, while the
    // bare `count` form sees 3.
    int n = 0;
    for (auto& u : urls) n += u == a[0];
    if (a.size() == 1) return (void)ctx.check(line, n > 0, "opened " + quote(a[0]), all);
    // Two words pass the 1..3 limits in the table below, so a form without its number is refused
    // here.
    if (a.size() != 3 || a[1] != "count") return ctx.error(line, "usage: expect opened \"URL\" [count N]");
    auto want = ctx.int32(line, a[2]);
    if (want) ctx.check(line, n == *want, quote(a[0]) + " opened " + std::to_string(*want) + " times", std::to_string(n));
}

void expectQuit(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto want = ctx.boolean(line, a[0]);
    bool is = ctx.engine().application().quitRequested();
    if (want) ctx.check(line, is == *want, "quit " + a[0], boolText(is));
}

// ---------------------------------------------------------------- sound

void setVolume(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto v = ctx.number(line, a[0]);
    if (v) ctx.engine().audio().setListenerVolume(static_cast<float>(*v));
}

void expectPlaying(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto want = ctx.boolean(line, a[1]);
    if (!want) return;
    engine::GameObject* go = ctx.object(line, a[0]);
    if (!go) return;
    auto* s = go->getComponent<engine::AudioSource>();
    // A missing component is a failed check of the game's state; ctx.error is kept for mistakes in
    // the script.
    if (!s) return ctx.failText(line, "no AudioSource on " + go->path());
    ctx.check(line, s->isPlaying() == *want, "playing " + boolText(*want), boolText(s->isPlaying()));
}

// Works from the recorded audio events, not from live objects, so a sound can still be checked
// after its object has gone.
void expectOneShot(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    std::string path = a[0];
    // An object that can be found lends its full path; otherwise the script's text is used as
    // written.
    if (engine::GameObject* go = ctx.engine().findIncludingInactive(path)) path = go->path();
    // Event sources are compared without a leading slash: "/Canvas/Play" becomes "Canvas/Play".
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    int n = 0;
    std::string played;
    for (auto& e : ctx.engine().audio().events())
        if (e.kind == "oneshot" && e.source == path) {
            // The report lists each clip from this object, while n counts the named one: after
            // click, pop, click, n is 2 for click.
            played += (played.empty() ? "" : ", ") + e.clip;
            if (e.clip == a[1]) ++n;
        }
    if (played.empty()) played = "no one-shot from " + path;
    if (a.size() == 2) return (void)ctx.check(line, n > 0, "one-shot " + a[1] + " from " + path, played);
    // Three words fit the table's 2..4 limits but match no form of the command.
    if (a.size() != 4 || a[2] != "count") return ctx.error(line, "usage: expect oneshot PATH CLIP [count N]");
    auto want = ctx.int32(line, a[3]);
    if (want) ctx.check(line, n == *want, std::to_string(*want) + " one-shots of " + a[1], std::to_string(n));
}

/// Renders the next tenth of a second of the mix as it stands (headless this moves the sound on by
/// that much) and compares its loudest sample with a threshold far below anything a clip plays.
void expectAudible(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto want = ctx.boolean(line, a[0]);
    if (!want) return;
    engine::AudioMixer& mixer = ctx.engine().audio().mixer();
    mixer.skip(0);  // settings changed since the last frame take effect without a fade
    // A tenth of a second in one channel: 4800 samples at an output rate of 48000.
    std::vector<float> samples(static_cast<size_t>(mixer.outputRate() / 10));
    mixer.render(samples.data(), static_cast<int>(samples.size()), 1);
    // Takes absolute values, so a negative swing counts too: samples 0.01 and -0.02 give a peak of
    // 0.02, which is audible.
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    const bool audible = peak > 1e-3f;
    ctx.check(line, audible == *want, "audible " + boolText(*want),
              audible ? "peak " + std::to_string(peak) : std::string("silent"));
}

}  // namespace

// Each row gives the command words, the least and greatest argument count, the usage, a summary
// and the handler. Handlers index a[0] and a[1] on the strength of those counts, so a changed
// count means checking the handler as well.
void registerAppScenarioCommands(ScenarioCommands& commands) {
    commands.add({
        {"set pref", 2, 2, "set pref KEY INT", "write saved data", setPref},
        {"delete pref", 1, 1, "delete pref KEY", "forget a saved value (it reads 0 and is absent)", deletePref},
        {"expect pref", 2, 3, "expect pref KEY [OP] INT|present|absent", "a saved value", expectPref},
        {"set reach", 1, 1, "set reach none|carrier|local", "network reachability", setReach},
        {"set timescale", 1, 1, "set timescale F", "the game's time scale (0..100)", setTimeScale},
        {"expect timescale", 1, 2, "expect timescale F [TOL]", "the time scale",
         expectNumber("time scale", [](ScenarioContext& c) { return c.engine().time().timeScale; })},
        {"background", 1, 1, "background on|off", "send the application to the background or bring it back",
         background},
        {"expect opened", 1, 3, "expect opened \"URL\" [count N] | count N", "addresses the game opened", expectOpened},
        {"expect quit", 1, 1, "expect quit true|false", "the game asked to quit", expectQuit},
        {"set volume", 1, 1, "set volume F", "the listener volume (0..1)", setVolume},
        {"expect volume", 1, 2, "expect volume F [TOL]", "the listener volume",
         expectNumber("volume", [](ScenarioContext& c) { return c.engine().audio().listenerVolume(); })},
        {"expect playing", 2, 2, "expect playing PATH true|false", "the first AudioSource on the object", expectPlaying},
        {"expect audible", 1, 1, "expect audible true|false", "the mix of the next 0.1 s has sound in it",
         expectAudible},
        {"expect oneshot", 2, 4, "expect oneshot PATH CLIP [count N]", "one-shot sounds played by the object",
         expectOneShot},
    });
}
