// The built-in scenario commands (the language: docs/scenarios.md). Sections: scenes and time · input
// and events · settings · checks · the player's commands.

#include <filesystem>
#include <ostream>

#include "game_session.h"
#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_loader.h"
#include "platform/components/ui/button.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"
#include "scenario_commands.h"
#include "screen_summary.h"

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using nlohmann::json;

namespace {

std::string boolText(bool b) { return b ? "true" : "false"; }
// Goes through a JSON string so that quotes and line breaks inside the text come out escaped and a
// report stays on one line.
std::string quote(const std::string& s) { return json(s).dump(); }

/// "Class.member" split at the first dot; error() when there is none.
bool splitMember(ScenarioContext& ctx, const SourceLine& line, const std::string& s, std::string& cls,
                 std::string& member) {
    // "Player.speed" gives "Player" and "speed"; "A.b.c" gives "A" and "b.c". Text with no dot, or
    // with nothing before the first dot or after it, is refused, and cls and member then keep
    // their old values.
    auto dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) {
        ctx.error(line, "expected Class.name, found \"" + s + "\"");
        return false;
    }
    cls = s.substr(0, dot);
    member = s.substr(dot + 1);
    return true;
}

// Reports an unknown class itself and returns null, so callers simply return. The ClassInfo
// belongs to the global registry and is not the caller's to free.
const engine::ClassInfo* classNamed(ScenarioContext& ctx, const SourceLine& line, const std::string& cls) {
    const engine::ClassInfo* info = engine::Registry::global().find(cls);
    if (!info) ctx.error(line, "unknown class \"" + cls + "\"");
    return info;
}

/// The registered field Class.field, and (for an object field) the component on the object at `path`.
struct FieldTarget {
    // Both pointers are borrowed, from the registry and from the world. When a lookup below
    // returns a FieldTarget at all, both are set; a failure is an empty optional, never a
    // half-filled target.
    const engine::FieldInfo* field = nullptr;
    engine::Component* component = nullptr;
};

// Checks the names against the registry before it looks in the world, so a misspelt class or field
// is reported as such even when the object is missing too. Each failing step has already made its
// report, and the caller only has to return.
std::optional<FieldTarget> objectField(ScenarioContext& ctx, const SourceLine& line, const std::string& path,
                                       const std::string& classDotField) {
    std::string cls, name;
    if (!splitMember(ctx, line, classDotField, cls, name)) return std::nullopt;
    const engine::ClassInfo* info = classNamed(ctx, line, cls);
    if (!info) return std::nullopt;
    const engine::FieldInfo* f = info->field(name);
    if (!f) {
        ctx.error(line, "class " + cls + " has no field \"" + name + "\"");
        return std::nullopt;
    }
    engine::GameObject* go = ctx.object(line, path);
    if (!go) return std::nullopt;
    engine::Component* c = ctx.component(line, *go, cls);
    if (!c) return std::nullopt;
    return FieldTarget{f, c};
}

// The counterpart of objectField for fields that belong to the class as a whole. It needs no path,
// because the component comes from the context and not from an object in the scene.
std::optional<FieldTarget> staticField(ScenarioContext& ctx, const SourceLine& line, const std::string& classDotField) {
    std::string cls, name;
    if (!splitMember(ctx, line, classDotField, cls, name)) return std::nullopt;
    const engine::ClassInfo* info = classNamed(ctx, line, cls);
    if (!info) return std::nullopt;
    const engine::FieldInfo* f = info->field(name);
    if (!f) {
        ctx.error(line, "class " + cls + " has no field \"" + name + "\"");
        return std::nullopt;
    }
    // An ordinary field has a value per component, so without a path there would be no telling
    // which one is meant; the message points to the form that takes a path.
    if (!f->isStatic) {
        ctx.error(line, cls + "." + name + " is not a class-wide field (use set/expect field PATH ...)");
        return std::nullopt;
    }
    // The class-wide handle stands in for a component on an object, so `set static` and `expect
    // static` can use the same setFieldLive and get calls as the commands for object fields.
    return FieldTarget{f, &ctx.classWideHandle(*info)};
}

// The text in what serves only the failure message, so it has to be kept in step with T by hand. A
// missing component is a failed check and yields null.
template <class T>
T* firstOf(ScenarioContext& ctx, const SourceLine& line, engine::GameObject& go, const char* what) {
    T* t = go.getComponent<T>();
    if (!t) ctx.failText(line, std::string("no ") + what + " on " + go.path());
    return t;
}

/// A path relative to the script's folder, else to the content scenes folder.
std::string resolveScenePath(ScenarioContext& ctx, const std::string& p) {
    fs::path path(p);
    // An absolute path is handed back untouched and is not tested for existence; the loader finds
    // out.
    if (path.is_absolute()) return p;
    fs::path nearScript = fs::path(ctx.baseDir()) / path;
    // The script's own folder wins when the file exists in both places, so a scenario can carry
    // its own version of a content scene.
    if (fs::exists(nearScript)) return nearScript.string();
    fs::path inContent = fs::path(ctx.session().scenesDir()) / path;
    if (fs::exists(inContent)) return inContent.string();
    // Found in neither place: the path beside the script is returned all the same, so that the
    // later load error names a definite file.
    return nearScript.string();
}

// Turns the word into the phase number that sendTrigger and sendCollision take. -1 means the word
// was unknown and has been reported, so callers must test for it before sending.
int phaseOf(ScenarioContext& ctx, const SourceLine& line, const std::string& s) {
    if (s == "enter") return 0;
    if (s == "stay") return 1;
    if (s == "exit") return 2;
    ctx.error(line, "expected enter, stay or exit, found \"" + s + "\"");
    return -1;
}

/// Reads the colour an "expect color" names: [r,g,b], [r,g,b,a] or "#RRGGBB(AA)".
class NoReferences : public engine::LoadContext {
public:
    explicit NoReferences(engine::Engine& e) : engine_(e) {}
    // The codec's read function demands a LoadContext, but a colour refers to no object, so a
    // request to resolve one is dropped and its callback is not called.
    void resolveObject(const std::string&, std::function<std::optional<std::string>(engine::GameObject*)>) override {}
    engine::Engine& engine() override { return engine_; }

private:
    // Not owned: the engine has to outlive this context, which holds for the short-lived local in
    // `expect color`.
    engine::Engine& engine_;
};

// ---------------------------------------------------------------- scenes and time

void addSceneCommands() {
    // Each entry consists of the command words, the handler and the help line. The table holds no
    // argument counts, so a handler calls wantArgs before it touches a[]; without that an index
    // could run past the end.
    ScenarioCommands::add(
        "load",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "load N")) return;
            auto n = ctx.int32(line, a[0]);
            if (!n) return;
            // loadScene answers with an empty string on success and otherwise with the reason,
            // which is passed on together with the number the script wrote.
            std::string err = ctx.session().loadScene(*n);
            if (!err.empty()) ctx.error(line, "load " + a[0] + " failed: " + err);
        },
        "load N                      load build-list scene N now");
    ScenarioCommands::add(
        "load file",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 3, "load file PATH [as N]")) return;
            // Without `as N` the file is loaded as scene 0.
            int index = 0;
            if (a.size() != 1) {
                // wantArgs accepts one to three words, but two fit no form: `load file a.json as`
                // lacks its number and is refused here.
                if (a.size() != 3 || a[1] != "as") return ctx.error(line, "usage: load file PATH [as N]");
                auto n = ctx.int32(line, a[2]);
                if (!n) return;
                index = *n;
            }
            std::string err = ctx.session().loadFile(resolveScenePath(ctx, a[0]), index);
            if (!err.empty()) ctx.error(line, "load file " + a[0] + " failed: " + err);
        },
        "load file PATH [as N]       load a scene file now as scene N (default 0)");
    ScenarioCommands::add(
        "load async",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 2, "load async N [additive]")) return;
            auto n = ctx.int32(line, a[0]);
            if (!n) return;
            if (a.size() == 2 && a[1] != "additive") return ctx.error(line, "usage: load async N [additive]");
            // Valid indexes run from 0 to size - 1, so a build list of three accepts 0, 1 and 2.
            // The size is cast to int to keep the comparison signed; against an unsigned size a
            // negative index would turn into a huge number.
            if (*n < 0 || *n >= static_cast<int>(ctx.engine().buildList().size()))
                return ctx.error(line, "scene " + a[0] + " is not in the build list");
            // A second word can only be "additive" by now, so the word count alone decides the
            // flag. The call just starts the load; `set loadframes` and `hold loads` influence
            // when it completes.
            ctx.engine().loadSceneAsync(*n, a.size() == 2);
        },
        "load async N [additive]     start loading build-list scene N as the game does");
    ScenarioCommands::add(
        "instantiate",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "instantiate TEMPLATE")) return;
            engine::GameObject* t = ctx.engine().resources().load(a[0]);
            // A missing template is reported as a failed check, not as a mistake in the script.
            if (!t) return ctx.failText(line, "no template called " + a[0]);
            ctx.engine().instantiate(t);
        },
        "instantiate TEMPLATE        copy a template into the scene as \"TEMPLATE(Clone)\"");
    ScenarioCommands::add(
        "set buildlist",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            // The upper limit of 1000 is there because wantArgs wants a number; in practice the
            // list is open-ended.
            if (!ctx.wantArgs(line, a, 1, 1000, "set buildlist FILE...")) return;
            std::vector<std::string> files;
            // Paths are made absolute now, so a later change of the working directory cannot
            // redirect them. The order is kept because the position becomes the scene index: three
            // files are scenes 0, 1 and 2.
            for (auto& f : a) files.push_back(fs::absolute(resolveScenePath(ctx, f)).string());
            ctx.session().setBuildList(files);
        },
        "set buildlist FILE...       replace the build list (scene files, index = position)");
    ScenarioCommands::add(
        "frames",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "frames N")) return;
            auto n = ctx.int32(line, a[0]);
            if (!n) return;
            // Zero is accepted and asks for no frames; a negative count is a mistake in the
            // script.
            if (*n < 0) return ctx.error(line, "frames needs a count of 0 or more");
            ctx.session().runFrames(*n);
        },
        "frames N                    run N frames at the frame time");
    ScenarioCommands::add(
        "seconds",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "seconds S")) return;
            auto s = ctx.number(line, a[0]);
            if (!s) return;
            if (*s < 0) return ctx.error(line, "seconds needs 0 or more");
            // The session converts seconds to frames with its current frame time: at 1/60 s per
            // frame, 0.5 s comes to about 30 frames.
            ctx.session().runFrames(ctx.session().framesFor(*s));
        },
        "seconds S                   run frames until S seconds of real time have passed");
    ScenarioCommands::add(
        "frametime",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "frametime SECONDS")) return;
            auto s = ctx.number(line, a[0]);
            if (!s) return;
            // At least a millisecond, so that `seconds` stays a bounded number of frames.
            if (*s < 0.001 || *s > 10) return ctx.error(line, "frametime needs seconds in [0.001, 10]");
            // Affects the `seconds` commands that follow: with a frame time of 0.5, `seconds 1`
            // needs about 2 frames in place of about 60.
            ctx.session().setFrameTime(*s);
        },
        "frametime SECONDS           real time per frame (default 1/60)");
    ScenarioCommands::add(
        "relaunch",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 0, 0, "relaunch")) return;
            ctx.session().relaunch();
            // The cursor marks how far `show` had printed the log before the relaunch. Left as it
            // was, it could make `show` pass over the first lines of the new launch.
            ctx.logCursor = 0;
        },
        "relaunch                    quit and start again on the same saved data (nothing loaded)");
}

// ---------------------------------------------------------------- input and events

void addInputCommands() {
    ScenarioCommands::add(
        "press",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "press PATH")) return;
            engine::GameObject* go = ctx.object(line, a[0]);
            if (!go) return;
            // Looks only at the named object, so the path has to lead to the one that carries the
            // Button and not to a label below it.
            auto* b = firstOf<engine::Button>(ctx, line, *go, "Button");
            if (!b) return;
            std::string why;
            // Tested from the outside in: the object first, then the component, then its own flag.
            // The first obstacle is the one reported, so a Button that is not interactable on a
            // hidden object is reported as not shown.
            if (!go->activeInHierarchy())
                why = "object not shown (inactive)";
            else if (!b->isActiveAndEnabled())
                why = "Button disabled";
            else if (!b->interactable)
                why = "Button not interactable";
            if (!why.empty()) return ctx.fail(line, "a pressable button at " + a[0], why);
            // The click's own answer is checked as well, because click() can still refuse after
            // the three tests above have passed.
            ctx.check(line, b->click(), "a pressable button at " + a[0], "the click was refused");
        },
        "press PATH                  click the Button on the object");
    ScenarioCommands::add(
        "call",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 3, "call PATH Class.operation [JSON]")) return;
            std::string cls, opName;
            if (!splitMember(ctx, line, a[1], cls, opName)) return;
            const engine::ClassInfo* info = classNamed(ctx, line, cls);
            if (!info) return;
            // Only operations registered for the class can be called; an unknown name is a mistake
            // in the script and is reported before the object is looked up.
            const engine::OpInfo* op = info->op(opName);
            if (!op) return ctx.error(line, "class " + cls + " has no operation \"" + opName + "\"");
            // Starts as JSON null, which stands for "no argument" when the script gives only the
            // path and the operation.
            json arg;
            if (a.size() == 3) {
                auto j = ctx.json(line, a, 2);
                if (!j) return;
                arg = *j;
            }
            // The argument is matched with the operation's declared type before anything in the
            // world is touched, so a wrong argument has no side effects. Null is shown as "no
            // argument" in the message, so an explicit null reads the same as a missing one.
            if (!engine::opArgFromJson(arg, op->arg))
                return ctx.error(line, cls + "." + opName + " takes " + engine::opArgTypeName(op->arg) + ", found " +
                                           (arg.is_null() ? std::string("no argument") : arg.dump()));
            engine::GameObject* go = ctx.object(line, a[0]);
            if (!go) return;
            engine::Component* c = ctx.component(line, *go, cls);
            if (!c) return;
            // Passes the component just found, so when an object carries several classes, the
            // class before the dot decides which component receives the call.
            ctx.engine().callOperation(*c, opName, arg);
        },
        "call PATH Class.op [JSON]   call a registered operation");
    // Registers three commands from one body. Each handler captures its own copy of k, because the
    // loop's string is gone when the command runs. The padding of 22 - k.size() spaces keeps the
    // help texts in one column: 19 after tap, 18 after down, 20 after up, 30 characters in total
    // each time.
    for (const char* kind : {"tap", "down", "up"}) {
        std::string k = kind;
        ScenarioCommands::add(
            "key " + k,
            [k](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
                if (!ctx.wantArgs(line, a, 1, 1, "key " + k + " KEY")) return;
                auto key = engine::keyFromName(a[0]);
                if (!key)
                    return ctx.error(line, "unknown key name \"" + a[0] +
                                               "\" (Escape, F, C, LeftShift, W, A, S, D, UpArrow, DownArrow, "
                                               "LeftArrow, RightArrow, Space, Return)");
                auto& in = ctx.engine().input();
                // k holds one of the three words, so exactly one of these tests applies.
                if (k == "tap") in.tap(*key);
                if (k == "down") in.press(*key);
                if (k == "up") in.release(*key);
            },
            "key " + k + " KEY" + std::string(22 - k.size(), ' ') +
                (k == "tap" ? "press and release within the next frame"
                            : k == "down" ? "hold a key from the next frame on" : "release a held key"));
    }
    ScenarioCommands::add(
        "axis",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 2, "axis NAME VALUE")) return;
            auto v = ctx.number(line, a[1]);
            if (!v) return;
            // The axis is chosen by the name in the script, and the number is narrowed to float on
            // its way to the input.
            ctx.engine().input().setAxis(a[0], static_cast<float>(*v));
        },
        "axis NAME VALUE             set an analogue axis (-1..1)");
    // Trigger and collide share their parsing and their collider check, and part ways only in the
    // engine call at the end.
    for (const char* kind : {"trigger", "collide"}) {
        std::string k = kind;
        ScenarioCommands::add(
            k,
            [k](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
                if (!ctx.wantArgs(line, a, 3, 3, k + " enter|stay|exit PATH_A PATH_B")) return;
                int phase = phaseOf(ctx, line, a[0]);
                if (phase < 0) return;
                engine::GameObject* x = ctx.object(line, a[1]);
                // The second object is looked up only when the first was found, so a wrong first
                // path gives one report and not two.
                engine::GameObject* y = x ? ctx.object(line, a[2]) : nullptr;
                if (!x || !y) return;
                // Without a collider the physics step could never report this: a mistake in the script.
                // A disabled or inactive one is a state the game may be in, and then nothing happens.
                for (engine::GameObject* side : {x, y})
                    if (!side->getComponent<engine::Collider>())
                        return ctx.error(line, k + ": " + side->path() + " has no Collider");
                // The objects go to the engine in the order of the script: PATH_A first, PATH_B
                // second.
                if (k == "trigger")
                    ctx.engine().sendTrigger(*x, *y, phase);
                else
                    ctx.engine().sendCollision(*x, *y, phase);
            },
            k + " enter|stay|exit A B  " +
                (k == "trigger" ? "trigger callbacks between two objects" : "collision callbacks between two objects"));
    }
}

// ---------------------------------------------------------------- settings

void addSettingCommands() {
    ScenarioCommands::add(
        "set pref",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 2, "set pref KEY INT")) return;
            // The number is parsed before anything is written, so a bad one leaves the saved value
            // untouched.
            auto v = ctx.int32(line, a[1]);
            if (v) ctx.engine().prefs().setInt(a[0], *v);
        },
        "set pref KEY INT            write saved data");
    ScenarioCommands::add(
        "set reach",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "set reach none|carrier|local")) return;
            using R = engine::NetworkReachability;
            // A reference to the engine's own application state, so the assignments below take
            // effect directly. An unknown word reaches the last branch and changes nothing.
            auto& app = ctx.engine().application();
            if (a[0] == "none")
                app.internetReachability = R::NotReachable;
            else if (a[0] == "carrier")
                app.internetReachability = R::ReachableViaCarrierDataNetwork;
            else if (a[0] == "local")
                app.internetReachability = R::ReachableViaLocalAreaNetwork;
            else
                ctx.error(line, "expected none, carrier or local, found \"" + a[0] + "\"");
        },
        "set reach none|carrier|local  network reachability");
    ScenarioCommands::add(
        "set timescale",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "set timescale F")) return;
            auto v = ctx.number(line, a[0]);
            if (!v) return;
            // The limits are inclusive: 0 is a valid scale. The 100 in the message and in the help
            // line is plain text, to be changed along with kMaxTimeScale.
            if (*v < 0 || *v > engine::Time::kMaxTimeScale) return ctx.error(line, "set timescale needs a scale in [0, 100]");
            ctx.engine().time().timeScale = static_cast<float>(*v);
        },
        "set timescale F             the game's time scale (0..100)");
    ScenarioCommands::add(
        "set volume",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "set volume F")) return;
            auto v = ctx.number(line, a[0]);
            if (v) ctx.engine().audio().setListenerVolume(static_cast<float>(*v));
        },
        "set volume F                the listener volume (0..1)");
    ScenarioCommands::add(
        "set loadframes",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "set loadframes N")) return;
            auto v = ctx.int32(line, a[0]);
            if (!v) return;
            // Zero is accepted here; only negative counts are refused.
            if (*v < 0) return ctx.error(line, "loadframes needs 0 or more");
            ctx.engine().setLoadFrames(*v);
        },
        "set loadframes N            frames a scene load takes");
    ScenarioCommands::add(
        "set field",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 3, 3, "set field PATH Class.field JSON")) return;
            // The value is the third word, at index 2, and is parsed before the target is looked
            // up, so malformed JSON is reported ahead of a wrong path.
            auto value = ctx.json(line, a, 2);
            if (!value) return;
            auto t = objectField(ctx, line, a[0], a[1]);
            if (!t) return;
            // The write goes through the SceneLoader by the field's registered name. An empty
            // string means success; otherwise the text says why the value did not fit, and it is
            // reported with the name as the script wrote it.
            std::string err = engine::SceneLoader::setFieldLive(ctx.engine(), *t->component, t->field->name, *value);
            if (!err.empty()) ctx.error(line, "set field " + a[1] + ": " + err);
        },
        "set field PATH Class.field JSON   set a registered field");
    ScenarioCommands::add(
        "set static",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 2, "set static Class.field JSON")) return;
            // There is no path in this form, so the JSON sits at index 1 and Class.field at index
            // 0.
            auto value = ctx.json(line, a, 1);
            if (!value) return;
            auto t = staticField(ctx, line, a[0]);
            if (!t) return;
            // The same call as in `set field`; only the component differs, here the class-wide
            // handle from staticField.
            std::string err = engine::SceneLoader::setFieldLive(ctx.engine(), *t->component, t->field->name, *value);
            if (!err.empty()) ctx.error(line, "set static " + a[0] + ": " + err);
        },
        "set static Class.field JSON set a class-wide field");
    ScenarioCommands::add(
        "hold loads",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "hold loads on|off")) return;
            auto on = ctx.onOff(line, a[0]);
            // An argument that is neither on nor off leaves the optional empty, and the hold stays
            // as it was.
            if (on) ctx.engine().holdSceneLoads(*on);
        },
        "hold loads on|off           keep scene loads unfinished (progress 0.9)");
    ScenarioCommands::add(
        "background",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "background on|off")) return;
            auto on = ctx.onOff(line, a[0]);
            // `background on` passes true and sends the application away; `off` passes false and
            // brings it back.
            if (on) ctx.engine().setBackground(*on);
        },
        "background on|off           send the application to the background or bring it back");
}

// ---------------------------------------------------------------- checks

void addCheckCommands() {
    ScenarioCommands::add(
        "expect pref",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 2, "expect pref KEY INT|present|absent")) return;
            auto& p = ctx.engine().prefs();
            // Worded up front for the three checks that follow. For a missing key the text says
            // so, because a plain "0" would look like a stored zero.
            const std::string actual = p.hasKey(a[0]) ? std::to_string(p.getInt(a[0])) : "absent (reads 0)";
            // The two words are tried before the number is parsed, since int32 would reject them.
            // The cast to void drops the result of check, as the handler itself returns nothing.
            if (a[1] == "present") return (void)ctx.check(line, p.hasKey(a[0]), a[0] + " present", actual);
            if (a[1] == "absent") return (void)ctx.check(line, !p.hasKey(a[0]), a[0] + " absent", actual);
            auto v = ctx.int32(line, a[1]);
            if (!v) return;
            // An absent key reads 0, as the game sees it; `absent` tells the two apart.
            ctx.check(line, p.getInt(a[0]) == *v, a[0] + " " + a[1], actual);
        },
        "expect pref KEY INT|present|absent");
    // Two commands from one body; k is captured by value because it ends with each turn of the
    // loop.
    for (const char* kind : {"active", "shown"}) {
        std::string k = kind;
        ScenarioCommands::add(
            "expect " + k,
            [k](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
                if (!ctx.wantArgs(line, a, 2, 2, "expect " + k + " PATH true|false")) return;
                auto want = ctx.boolean(line, a[1]);
                if (!want) return;
                engine::GameObject* go = ctx.object(line, a[0]);
                if (!go) return;
                // The two differ for children of an inactive parent: with its own flag set, such
                // an object is active but not shown.
                bool is = k == "active" ? go->activeSelf() : go->activeInHierarchy();
                ctx.check(line, is == *want, a[0] + " " + k + " " + boolText(*want), boolText(is));
            },
            k == "active" ? "expect active PATH BOOL     the object's own active flag"
                          : "expect shown PATH BOOL      active with every ancestor active");
    }
    ScenarioCommands::add(
        "expect exists",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 2, "expect exists PATH true|false")) return;
            auto want = ctx.boolean(line, a[1]);
            if (!want) return;
            // Uses the engine's search and not ctx.object, because here a missing object is a
            // valid answer and must not be reported as a failure. Inactive objects count as
            // existing.
            bool is = ctx.engine().findIncludingInactive(a[0]) != nullptr;
            ctx.check(line, is == *want, "object at " + a[0] + (*want ? "" : " gone"), is ? "it exists" : "none");
        },
        "expect exists PATH BOOL     an object is (not) in the world");
    ScenarioCommands::add(
        "expect enabled",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 3, 3, "expect enabled PATH Class true|false")) return;
            auto want = ctx.boolean(line, a[2]);
            // The class name is checked before the object is looked up, so a misspelt class is
            // reported as a script mistake and not as a missing component.
            if (!want || !classNamed(ctx, line, a[1])) return;
            engine::GameObject* go = ctx.object(line, a[0]);
            engine::Component* c = go ? ctx.component(line, *go, a[1]) : nullptr;
            if (!c) return;
            // Asks enabled() and not isActiveAndEnabled(), the test `press` makes, so the check is
            // about the component's setting and not about whether the object is shown.
            ctx.check(line, c->enabled() == *want, a[1] + " enabled " + boolText(*want), boolText(c->enabled()));
        },
        "expect enabled PATH Class BOOL");
    ScenarioCommands::add(
        "expect text",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 2, "expect text PATH \"TEXT\"")) return;
            engine::GameObject* go = ctx.object(line, a[0]);
            auto* t = go ? firstOf<engine::Text>(ctx, line, *go, "Text") : nullptr;
            // The whole text has to match exactly, including case and spaces. Both sides are
            // quoted in the report so that stray spaces and line breaks can be seen.
            if (t) ctx.check(line, t->text == a[1], quote(a[1]), quote(t->text));
        },
        "expect text PATH \"TEXT\"");
    ScenarioCommands::add(
        "expect fill",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 2, "expect fill PATH F")) return;
            auto want = ctx.number(line, a[1]);
            if (!want) return;
            engine::GameObject* go = ctx.object(line, a[0]);
            auto* img = go ? firstOf<engine::Image>(ctx, line, *go, "Image") : nullptr;
            // Compared with jsonNear and not with ==, so a small rounding difference between the
            // script's number and the stored amount does not fail the check.
            if (img) ctx.check(line, jsonNear(*want, img->fillAmount()), jsonText(*want), jsonText(img->fillAmount()));
        },
        "expect fill PATH F          an Image's fill amount");
    ScenarioCommands::add(
        "expect color",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 2, "expect color PATH [r,g,b(,a)]|\"#RRGGBB(AA)\"")) return;
            auto want = ctx.json(line, a, 1);
            if (!want) return;
            engine::Color wc;
            NoReferences none(ctx.engine());
            // The codec accepts the written forms and returns an error text for others; a colour
            // it cannot read is a mistake in the script, so the object is not even looked up.
            if (auto err = engine::FieldCodec<engine::Color>::read(*want, wc, none)) return ctx.error(line, *err);
            // Writing the parsed colour back gives both sides of the comparison the same shape,
            // whether the script used numbers or a hex string.
            json expected = engine::FieldCodec<engine::Color>::write(wc);
            // Entry 3 is alpha. [1,0,0] leaves three entries to compare, while a hex string is not
            // an array and so keeps the alpha that reading gave it.
            if (want->is_array() && want->size() == 3) expected.erase(3);  // alpha not given: any alpha
            engine::GameObject* go = ctx.object(line, a[0]);
            if (!go) return;
            json actual;
            // The Image takes precedence: on an object with both components the Text's colour is
            // not looked at.
            if (auto* img = go->getComponent<engine::Image>())
                actual = engine::FieldCodec<engine::Color>::write(img->color);
            else if (auto* t = go->getComponent<engine::Text>())
                actual = engine::FieldCodec<engine::Color>::write(t->color);
            else
                return ctx.failText(line, "no Image or Text on " + go->path());
            // Drops the alpha here as well, so that both arrays have three entries; four against
            // three could not be compared entry by entry.
            if (expected.size() == 3) actual.erase(3);
            ctx.check(line, jsonNear(expected, actual), jsonText(expected), jsonText(actual));
        },
        "expect color PATH COLOR     the colour of the Image (else the Text)");
    ScenarioCommands::add(
        "expect field",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 3, 3, "expect field PATH Class.field JSON")) return;
            auto want = ctx.json(line, a, 2);
            if (!want) return;
            auto t = objectField(ctx, line, a[0], a[1]);
            if (!t) return;
            // Reads the present value through the registered field as JSON, the same notation the
            // script uses, so one command serves fields of different types.
            json actual = t->field->get(*t->component);
            ctx.check(line, jsonNear(*want, actual), a[1] + " " + jsonText(*want), jsonText(actual));
        },
        "expect field PATH Class.field JSON");
    ScenarioCommands::add(
        "expect static",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 2, "expect static Class.field JSON")) return;
            auto want = ctx.json(line, a, 1);
            if (!want) return;
            auto t = staticField(ctx, line, a[0]);
            if (!t) return;
            // The field is read through the class-wide handle, so the check needs no object of
            // that class in the scene.
            json actual = t->field->get(*t->component);
            ctx.check(line, jsonNear(*want, actual), a[0] + " " + jsonText(*want), jsonText(actual));
        },
        "expect static Class.field JSON");
    ScenarioCommands::add(
        "expect log",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 3, "expect log \"FRAGMENT\" [count N]")) return;
            // Counts the log lines that contain the fragment; both forms of the command work from
            // this number.
            int n = ctx.engine().log().count(a[0]);
            if (a.size() == 1) return (void)ctx.check(line, n > 0, "a log line with " + quote(a[0]), "none");
            // Two words pass wantArgs but form no command, so a fragment followed by a lone
            // `count` or `3` is refused.
            if (a.size() != 3 || a[1] != "count") return ctx.error(line, "usage: expect log \"FRAGMENT\" [count N]");
            auto want = ctx.int32(line, a[2]);
            if (!want) return;
            ctx.check(line, n == *want, std::to_string(*want) + " log lines with " + quote(a[0]), std::to_string(n));
        },
        "expect log \"FRAGMENT\" [count N]  log lines (info or above) containing the text");
    ScenarioCommands::add(
        "expect nolog",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "expect nolog \"FRAGMENT\"")) return;
            int n = ctx.engine().log().count(a[0]);
            // Passes only at zero; on failure the report gives how many lines were found.
            ctx.check(line, n == 0, "no log line with " + quote(a[0]), std::to_string(n));
        },
        "expect nolog \"FRAGMENT\"");
    ScenarioCommands::add(
        "expect playing",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 2, "expect playing PATH true|false")) return;
            auto want = ctx.boolean(line, a[1]);
            if (!want) return;
            engine::GameObject* go = ctx.object(line, a[0]);
            // A missing object makes s null without a second lookup. ctx.object and firstOf make
            // their own reports, so nothing is added here.
            auto* s = go ? firstOf<engine::AudioSource>(ctx, line, *go, "AudioSource") : nullptr;
            if (s) ctx.check(line, s->isPlaying() == *want, "playing " + boolText(*want), boolText(s->isPlaying()));
        },
        "expect playing PATH BOOL    the first AudioSource on the object");
    ScenarioCommands::add(
        "expect oneshot",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 4, "expect oneshot PATH CLIP [count N]")) return;
            std::string path = a[0];
            // The object's full path is preferred because the events are matched by path. If the
            // object is gone, the script's text is used, and sounds it played earlier can still be
            // found.
            if (engine::GameObject* go = ctx.engine().findIncludingInactive(path)) path = go->path();
            // The comparison below expects no leading slash: "/Canvas/Play" is matched as
            // "Canvas/Play".
            if (!path.empty() && path[0] == '/') path.erase(0, 1);
            int n = 0;
            std::string played;
            for (auto& e : ctx.engine().audio().events())
                if (e.kind == "oneshot" && e.source == path) {
                    // Every clip from the object goes into the report, even when it is not the one
                    // asked for, so a wrong clip name in the script is easy to spot.
                    played += (played.empty() ? "" : ", ") + e.clip;
                    // Repeats count separately: after click, pop, click the check for click sees n
                    // = 2, and `count 1` fails.
                    if (e.clip == a[1]) ++n;
                }
            if (played.empty()) played = "no one-shot from " + path;
            if (a.size() == 2) return (void)ctx.check(line, n > 0, "one-shot " + a[1] + " from " + path, played);
            // Three words are within the limits of wantArgs but lack either `count` or its number.
            if (a.size() != 4 || a[2] != "count") return ctx.error(line, "usage: expect oneshot PATH CLIP [count N]");
            auto want = ctx.int32(line, a[3]);
            if (want) ctx.check(line, n == *want, std::to_string(*want) + " one-shots of " + a[1], std::to_string(n));
        },
        "expect oneshot PATH CLIP [count N]  one-shot sounds played by the object");
    ScenarioCommands::add(
        "expect volume",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "expect volume F")) return;
            auto want = ctx.number(line, a[0]);
            float v = ctx.engine().audio().listenerVolume();
            // v is a float, and 0.1 stored as a float widens to about 0.1000000015, so an exact
            // comparison with the script's 0.1 would fail; jsonNear allows for that.
            if (want) ctx.check(line, jsonNear(*want, v), "volume " + jsonText(*want), jsonText(v));
        },
        "expect volume F             the listener volume");
    ScenarioCommands::add(
        "expect timescale",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "expect timescale F")) return;
            auto want = ctx.number(line, a[0]);
            float v = ctx.engine().time().timeScale;
            // Allows for float rounding in the same way as `expect volume`, since the scale is
            // narrowed to float when it is set.
            if (want) ctx.check(line, jsonNear(*want, v), "time scale " + jsonText(*want), jsonText(v));
        },
        "expect timescale F");
    ScenarioCommands::add(
        "expect scene",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "expect scene N")) return;
            auto want = ctx.int32(line, a[0]);
            int s = ctx.engine().activeSceneIndex();
            // Compares the index as a number, while the report repeats the script's own word:
            // `expect scene 2` in scene 0 reads "scene 2" against "scene 0".
            if (want) ctx.check(line, s == *want, "scene " + a[0], "scene " + std::to_string(s));
        },
        "expect scene N              the active scene's build index");
    ScenarioCommands::add(
        "expect loading",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "expect loading true|false")) return;
            auto want = ctx.boolean(line, a[0]);
            // True while a load is pending, which gives a script a way to check that `load async`
            // has begun or has finished.
            bool is = ctx.engine().sceneLoadPending();
            if (want) ctx.check(line, is == *want, "scene load pending " + a[0], boolText(is));
        },
        "expect loading BOOL         a scene load is under way");
    ScenarioCommands::add(
        "expect opened",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "expect opened \"URL\"")) return;
            std::string all;
            bool found = false;
            // The loop does not stop at a match: all has to hold the complete list, because it is
            // printed when the check fails.
            for (auto& u : ctx.engine().application().openedUrls()) {
                all += (all.empty() ? "" : ", ") + quote(u);
                found = found || u == a[0];
            }
            // Only a whole address counts as a match, so part of one is not enough. An empty list
            // is reported in words, not as empty text.
            ctx.check(line, found, "opened " + quote(a[0]), all.empty() ? "nothing opened" : all);
        },
        "expect opened \"URL\"         an address was opened");
    ScenarioCommands::add(
        "expect quit",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "expect quit true|false")) return;
            auto want = ctx.boolean(line, a[0]);
            bool is = ctx.engine().application().quitRequested();
            // The report repeats the script's word for the expected side and spells the engine's
            // flag as true or false for the actual side.
            if (want) ctx.check(line, is == *want, "quit " + a[0], boolText(is));
        },
        "expect quit BOOL            the game asked to quit");
    ScenarioCommands::add(
        "expect template",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 2, 2, "expect template PATH NAME")) return;
            engine::GameObject* go = ctx.object(line, a[0]);
            if (!go) return;
            // An empty name marks an object that was not copied from a template, and the report
            // says "not a copy" for it.
            const std::string& t = go->templateName();
            ctx.check(line, t == a[1], "copy of template " + a[1], t.empty() ? "not a copy" : "copy of " + t);
        },
        "expect template PATH NAME   the template the object was copied from");
}

// ---------------------------------------------------------------- the player's commands

void addPlayerCommands() {
    ScenarioCommands::add(
        "show",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 0, 0, "show")) return;
            // The log comes before the screen, so what happened is read ahead of the state it led
            // to. logCursor lives in the context and carries the position from one `show` to the
            // next, so earlier lines are not printed again.
            ScreenSummary::writeNewLog(ctx.engine(), ctx.out(), ctx.logCursor);
            ScreenSummary::writeScreen(ctx.engine(), ctx.out());
        },
        "show                        print the screen and the new log lines");
    ScenarioCommands::add(
        "quit",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 0, 0, "quit")) return;
            // Only asks for a stop through the context; the handler returns normally and leaves
            // the ending to the code that runs the commands.
            ctx.requestStop();
        },
        "quit                        stop here");
    // `save PATH` is read before the launch (see ScenarioRunner); listed here for help texts.
    ScenarioCommands::add(
        "save",
        [](ScenarioContext& ctx, const Args&, const SourceLine& line) {
            // A proper leading `save` is consumed before the launch, so whatever reaches this
            // handler stands in the wrong place and is an error whatever its arguments.
            ctx.error(line, "save PATH must be the first command of a scenario file");
        },
        "save PATH                   (first line only) keep saved data in this file");
}

}  // namespace

// The sections write to the shared table behind the static ScenarioCommands::add. A new section
// has to be called from here, or its commands are never registered.
void registerBuiltinScenarioCommands() {
    addSceneCommands();
    addInputCommands();
    addSettingCommands();
    addCheckCommands();
    addPlayerCommands();
}
