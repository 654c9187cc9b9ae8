// Scenario commands of input and events: buttons, operations, keys, axes, trigger and collision events.

#include "platform/components/ui/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"
#include "scenario_support.h"

using namespace scenario;

namespace {

// A missing object, a missing Button and a refused click each end the command with one failed
// check, so the script goes on to its next line. Only a click that was accepted counts as a pass.
void press(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    engine::GameObject* go = ctx.object(line, a[0]);
    if (!go) return;
    auto* b = go->getComponent<engine::Button>();
    if (!b) return ctx.failText(line, "no Button on " + go->path());
    // The outcome tests false when the button refused the click, and its reason() then becomes the
    // "actual" half of the message.
    const engine::PressOutcome pressed = b->click();
    if (!pressed) return ctx.fail(line, "a pressable button at " + a[0], pressed.reason());
    ctx.check(line, true, "a pressable button at " + a[0], "");
}

// Everything that can be wrong with the script's own words (member, operation, argument type) is
// settled before the object is looked up. A mistyped operation therefore ends the file even when
// the object is missing too, while a missing object alone is just a failed check. A successful
// call records no pass.
void call(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    std::string cls, opName;
    if (!splitMember(ctx, line, a[1], cls, opName)) return;
    const engine::ClassInfo* info = classNamed(ctx, line, cls);
    if (!info) return;
    const engine::OpInfo* op = info->op(opName);
    if (!op) return ctx.error(line, "class " + cls + " has no operation \"" + opName + "\"");
    // Stays null when the line has only two arguments, so opArgFromJson also decides whether the
    // operation can go without one; a refused null is worded as "no argument".
    json arg;
    if (a.size() == 3) {
        // Takes the whole argument list and an index because quoting decides the type: "5" in
        // quotes is a string, a bare 5 is a number.
        auto j = ctx.json(line, a, 2);
        if (!j) return;
        arg = *j;
    }
    if (!engine::opArgFromJson(arg, op->arg))
        return ctx.error(line, cls + "." + opName + " takes " + engine::opArgTypeName(op->arg) + ", found " +
                                   (arg.is_null() ? std::string("no argument") : arg.dump()));
    engine::GameObject* go = ctx.object(line, a[0]);
    if (!go) return;
    engine::Component* c = ctx.component(line, *go, cls);
    if (!c) return;
    ctx.engine().callOperation(*c, opName, arg);
}

/// The key named by the argument, or empty after error().
std::optional<engine::KeyCode> keyArg(ScenarioContext& ctx, const SourceLine& line, const std::string& name) {
    auto key = engine::keyFromName(name);
    if (!key)
        ctx.error(line, "unknown key name \"" + name +
                            "\" (Escape, F, C, LeftShift, W, A, S, D, UpArrow, DownArrow, LeftArrow, RightArrow, "
                            "Space, Return)");
    // Empty once the error is reported, so the three key commands just skip their input call.
    return key;
}

void keyTap(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    if (auto k = keyArg(ctx, line, a[0])) ctx.engine().input().tap(*k);
}
// Only hands the key to the input; no frame is run here.
void keyDown(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    if (auto k = keyArg(ctx, line, a[0])) ctx.engine().input().press(*k);
}
void keyUp(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    if (auto k = keyArg(ctx, line, a[0])) ctx.engine().input().release(*k);
}

void axis(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    // The value is narrowed to float, so 0.1 is stored as about 0.1000000015. That is why `expect
    // axis` compares with a tolerance and not exactly.
    auto v = ctx.number(line, a[1]);
    if (v) ctx.engine().input().setAxis(a[0], static_cast<float>(*v));
}

/// expect axis NAME F [TOL]: what the vehicle kits read from the axis now.
void expectAxis(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    // The tolerance is read only if the wanted value parsed, so a bad line reports one error, and
    // an empty `tol` stands for either failure. With the fallback of 1e-4, a wanted 0.5 accepts
    // 0.50005 but not 0.5002.
    auto want = ctx.number(line, a[1]);
    auto tol = want ? optionalTolerance(ctx, line, a, 2, 1e-4) : std::nullopt;
    if (!tol) return;
    const double v = ctx.engine().input().getAxis(a[0]);
    ctx.check(line, jsonNear(*want, v, *tol), "axis " + a[0] + " " + jsonText(*want), jsonText(v));
}

// The numbers go unchanged to sendTrigger and sendCollision, so they must stay in step with what
// those take. -1 means the error has already been reported. The words are case-sensitive.
int phaseOf(ScenarioContext& ctx, const SourceLine& line, const std::string& s) {
    if (s == "enter") return 0;
    if (s == "stay") return 1;
    if (s == "exit") return 2;
    ctx.error(line, "expected enter, stay or exit, found \"" + s + "\"");
    return -1;
}

/// trigger/collide PHASE A B: both objects need a Collider. Without one the physics step could never
/// report the event, a mistake in the script; a disabled or inactive one is a state the game may be
/// in, and then nothing happens.
ScenarioHandler contactEvent(bool trigger) {
    // `trigger` is captured by value because the handler lives on in the command table after this
    // function has returned.
    return [trigger](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
        const std::string k = trigger ? "trigger" : "collide";
        int phase = phaseOf(ctx, line, a[0]);
        if (phase < 0) return;
        engine::GameObject* x = ctx.object(line, a[1]);
        // The second path is looked up only when the first was found, so a line with two bad paths
        // gives one failed check, not two.
        engine::GameObject* y = x ? ctx.object(line, a[2]) : nullptr;
        if (!x || !y) return;
        for (engine::GameObject* side : {x, y})
            if (!side->getComponent<engine::Collider>()) return ctx.error(line, k + ": " + side->path() + " has no Collider");
        // The objects are passed in the order the script names them. Sending the event records no
        // pass; the script has to check its effect with a later line.
        if (trigger)
            ctx.engine().sendTrigger(*x, *y, phase);
        else
            ctx.engine().sendCollision(*x, *y, phase);
    };
}

}  // namespace

// The argument counts here are what let the handlers index `a` without checking: `call` accepts 2
// or 3, so a size of 3 is the one case with JSON. add() throws std::logic_error if a name is
// already in the table.
void registerInputScenarioCommands(ScenarioCommands& commands) {
    commands.add({
        {"press", 1, 1, "press PATH", "click the Button on the object (a check: it must be pressable)", press},
        {"call", 2, 3, "call PATH Class.operation [JSON]", "call a registered operation", call},
        {"key tap", 1, 1, "key tap KEY", "press and release within the next frame", keyTap},
        {"key down", 1, 1, "key down KEY", "hold a key from the next frame on", keyDown},
        {"key up", 1, 1, "key up KEY", "release a held key", keyUp},
        {"axis", 2, 2, "axis NAME VALUE", "set an analogue axis (-1..1)", axis},
        {"expect axis", 2, 3, "expect axis NAME F [TOL]", "an analogue axis's value now", expectAxis},
        {"trigger", 3, 3, "trigger enter|stay|exit PATH_A PATH_B", "trigger callbacks between two objects",
         contactEvent(true)},
        {"collide", 3, 3, "collide enter|stay|exit PATH_A PATH_B", "collision callbacks between two objects",
         contactEvent(false)},
    });
}
