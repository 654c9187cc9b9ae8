// Scenario commands of scenes and time: loads, the build list, frames and the frame time, relaunch.

#include <filesystem>

#include "game_session.h"
#include "platform/engine/engine.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"
#include "scenario_support.h"

namespace fs = std::filesystem;
using namespace scenario;

namespace {

// Loads at once through the session, and a failed load ends as a script error carrying the
// session's own message. No range test is made on N here, unlike in `load async`. Reading a[0]
// without a size test relies on the argument limits in the table row.
void load(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto n = ctx.int32(line, a[0]);
    if (!n) return;
    if (auto loaded = ctx.session().loadScene(*n); !loaded) ctx.error(line, "load " + a[0] + " failed: " + loaded.error());
}

void loadFile(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    int index = 0;
    // The table row can only give a range of 1 to 3 arguments, so two arguments (`PATH as`) have
    // to be refused here. `load file a as 2` arrives as three arguments and gives index 2; a path
    // alone keeps index 0.
    if (a.size() != 1) {
        if (a.size() != 3 || a[1] != "as") return ctx.error(line, "usage: load file PATH [as N]");
        auto n = ctx.int32(line, a[2]);
        if (!n) return;
        index = *n;
    }
    if (auto loaded = ctx.session().loadFile(resolveScenePath(ctx, a[0]), index); !loaded)
        ctx.error(line, "load file " + a[0] + " failed: " + loaded.error());
}

// Only starts the load, going straight to the engine rather than through the session, so the
// arguments are checked here first.
void loadAsync(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto n = ctx.int32(line, a[0]);
    if (!n) return;
    if (a.size() == 2 && a[1] != "additive") return ctx.error(line, "usage: load async N [additive]");
    // The size is cast to int so that the comparison stays signed. With three scenes in the build
    // list, 0 to 2 pass and 3 is refused.
    if (*n < 0 || *n >= static_cast<int>(ctx.engine().buildList().size()))
        return ctx.error(line, "scene " + a[0] + " is not in the build list");
    // A second argument can only be `additive` by now, so the count alone decides the mode.
    ctx.engine().loadSceneAsync(*n, a.size() == 2);
}

// A template that is not found is reported with failText, where the other commands here use error.
void instantiate(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    engine::GameObject* t = ctx.engine().resources().load(a[0]);
    if (!t) return ctx.failText(line, "no template called " + a[0]);
    ctx.engine().instantiate(t);
}

void setBuildList(ScenarioContext& ctx, const Args& a, const SourceLine&) {
    std::vector<std::string> files;
    // Made absolute so that an entry keeps its meaning if the working directory changes. A file
    // that does not exist is not noticed at this point, since resolveScenePath returns a path
    // either way.
    for (auto& f : a) files.push_back(fs::absolute(resolveScenePath(ctx, f)).string());
    ctx.session().setBuildList(files);
}

// A count of 0 is valid and is passed on like any other; a negative one is a script error.
void frames(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto n = ctx.int32(line, a[0]);
    if (!n) return;
    if (*n < 0) return ctx.error(line, "frames needs a count of 0 or more");
    ctx.session().runFrames(*n);
}

void seconds(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto s = ctx.number(line, a[0]);
    if (!s) return;
    if (*s < 0) return ctx.error(line, "seconds needs 0 or more");
    // The session turns the time into a frame count, so this ends in the same call as `frames`.
    ctx.session().runFrames(ctx.session().framesFor(*s));
}

// The bounds are inclusive. At the smallest step, 0.001, `seconds 10` comes to about 10000 frames.
void frameTime(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto s = ctx.number(line, a[0]);
    if (!s) return;
    // At least a millisecond, so that `seconds` stays a bounded number of frames.
    if (*s < 0.001 || *s > 10) return ctx.error(line, "frametime needs seconds in [0.001, 10]");
    ctx.session().setFrameTime(*s);
}

// The order matters: beforeRelaunch works while the old launch is still there, and afterRelaunch
// once the new one has replaced it.
void relaunch(ScenarioContext& ctx, const Args&, const SourceLine& line) {
    ctx.beforeRelaunch(line);
    ctx.session().relaunch();
    ctx.afterRelaunch();
}

void loadFrames(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto v = ctx.int32(line, a[0]);
    if (!v) return;
    if (*v < 0) return ctx.error(line, "loadframes needs 0 or more");
    ctx.engine().setLoadFrames(*v);
}

void holdLoads(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto on = ctx.onOff(line, a[0]);
    // An argument that onOff cannot read leaves the hold as it was.
    if (on) ctx.engine().holdSceneLoads(*on);
}

void expectScene(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto want = ctx.int32(line, a[0]);
    int s = ctx.engine().activeSceneIndex();
    // The check is made only when the wanted number could be read; the index found goes along for
    // the message.
    if (want) ctx.check(line, s == *want, "scene " + a[0], "scene " + std::to_string(s));
}

void expectLoading(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto want = ctx.boolean(line, a[0]);
    bool is = ctx.engine().sceneLoadPending();
    if (want) ctx.check(line, is == *want, "scene load pending " + a[0], boolText(is));
}

}  // namespace

// The two numbers in a row are the least and most arguments after the command's name, and the
// handlers index their arguments on that basis. kAny leaves `set buildlist` without an upper
// limit, but it still needs one file.
void registerSceneScenarioCommands(ScenarioCommands& commands) {
    constexpr size_t kAny = ScenarioCommand::kAny;
    commands.add({
        {"load", 1, 1, "load N", "load build-list scene N now", load},
        {"load file", 1, 3, "load file PATH [as N]", "load a scene file now as scene N (default 0)", loadFile},
        {"load async", 1, 2, "load async N [additive]", "start loading build-list scene N as the game does", loadAsync},
        {"instantiate", 1, 1, "instantiate TEMPLATE", "copy a template into the scene as \"TEMPLATE(Clone)\"",
         instantiate},
        {"set buildlist", 1, kAny, "set buildlist FILE...", "replace the build list (scene files, index = position)",
         setBuildList},
        {"set loadframes", 1, 1, "set loadframes N", "frames a scene load takes", loadFrames},
        {"hold loads", 1, 1, "hold loads on|off", "keep scene loads unfinished (progress 0.9)", holdLoads},
        {"frames", 1, 1, "frames N", "run N frames at the frame time", frames},
        {"seconds", 1, 1, "seconds S", "run frames until S seconds of real time have passed", seconds},
        {"frametime", 1, 1, "frametime SECONDS", "real time per frame (default 1/60)", frameTime},
        {"relaunch", 0, 0, "relaunch", "quit and start again on the same saved data (nothing loaded)", relaunch},
        {"expect scene", 1, 1, "expect scene N", "the active scene's build index", expectScene},
        {"expect loading", 1, 1, "expect loading true|false", "a scene load is under way", expectLoading},
    });
}
