// Scenario commands of the screen: pointer clicks by screen coordinates, the screen's size, where
// buttons are, and screenshots of the frame (drawn by the window under `scenario --window`, else the
// headless frame).
//
//   click X Y                  a pointer goes down and up at (X, Y) in the next frame (pixels, origin top left)
//   pointer down|up X Y [ID]   a pointer (0 the mouse, 1.. fingers) goes down or lets go there
//   set screen W H             the screen's size in pixels (the headless default is 1920 x 1080)
//   screenshot FILE [FACTOR]   write the frame as a PNG, FACTOR times the screen's size
//   expect button X Y PATH     a pointer at (X, Y) reaches the Button on PATH (`none`: no button)
//   expect buttons apart       no two pressable buttons overlap, and each is on the screen whole

#include <filesystem>

#include "game_session.h"
#include "platform/components/ui/ui_layout.h"
#include "platform/engine/engine.h"
#include "platform/components/ui/button.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"

namespace {

using Args = std::vector<std::string>;

struct Point {
    float x, y;
};

std::optional<Point> pointArgs(ScenarioContext& ctx, const SourceLine& line, const Args& a, size_t first) {
    auto x = ctx.number(line, a[first]);
    auto y = x ? ctx.number(line, a[first + 1]) : std::nullopt;
    if (!y) return std::nullopt;
    return Point{static_cast<float>(*x), static_cast<float>(*y)};
}

void click(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto p = pointArgs(ctx, line, a, 0);
    if (!p) return;
    ctx.engine().input().pointerDown(p->x, p->y);
    ctx.engine().input().pointerUp(p->x, p->y);
}

void pointer(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    const char* usage = "pointer down|up X Y [ID]";
    if (a[0] != "down" && a[0] != "up") return ctx.error(line, std::string("usage: ") + usage);
    auto p = pointArgs(ctx, line, a, 1);
    auto id = p && a.size() == 4 ? ctx.int32(line, a[3]) : std::optional<int>(0);
    if (!p || !id) return;
    if (a[0] == "down") ctx.engine().input().pointerDown(p->x, p->y, *id);
    else ctx.engine().input().pointerUp(p->x, p->y, *id);
}

void setScreen(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto w = ctx.int32(line, a[0]);
    auto h = w ? ctx.int32(line, a[1]) : std::nullopt;
    if (!h) return;
    if (*w < 1 || *h < 1 || *w > 16384 || *h > 16384) return ctx.error(line, "a screen is 1..16384 pixels each way");
    ctx.engine().screen().width = *w;
    ctx.engine().screen().height = *h;
}

void screenshot(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto factor = a.size() == 2 ? ctx.int32(line, a[1]) : std::optional<int>(1);
    if (!factor) return;
    if (*factor < 1 || *factor > 8) return ctx.error(line, "FACTOR: expected 1..8");
    std::error_code ec;
    const std::string file = std::filesystem::absolute(a[0], ec).string();
    ctx.engine().screen().captureScreenshot(ec ? a[0] : file, *factor);
}

void expectButton(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto p = pointArgs(ctx, line, a, 0);
    if (!p) return;
    engine::GameObject* want = nullptr;
    if (a[2] != "none" && !(want = ctx.object(line, a[2]))) return;
    engine::UiLayout layout;
    engine::Engine& e = ctx.engine();
    layout.compute(e, e.screen().width, e.screen().height);
    engine::Button* b = layout.buttonAt(p->x, p->y);
    const std::string actual = b ? b->gameObject().path() : "none";
    ctx.check(line, (b ? &b->gameObject() : nullptr) == want, "the button " + a[2], actual);
}

void expectButtonsApart(ScenarioContext& ctx, const Args&, const SourceLine& line) {
    engine::Engine& e = ctx.engine();
    engine::UiLayout layout;
    layout.compute(e, e.screen().width, e.screen().height);
    std::string faults;
    const auto add = [&faults](const std::string& fault) { faults += (faults.empty() ? "" : "; ") + fault; };
    for (const auto& [a, b] : layout.overlappingButtons())
        add(a->gameObject().path() + " overlaps " + b->gameObject().path());
    for (const engine::Button* b : layout.buttonsOffScreen()) add(b->gameObject().path() + " is not wholly on the screen");
    const std::string screen = std::to_string(e.screen().width) + " x " + std::to_string(e.screen().height);
    ctx.check(line, faults.empty(), "the buttons apart and on the " + screen + " screen", faults);
}

}  // namespace

void registerWindowScenarioCommands(ScenarioCommands& commands) {
    commands.add({
        {"click", 2, 2, "click X Y", "a pointer goes down and up at (X, Y) in the next frame", click},
        {"pointer", 3, 4, "pointer down|up X Y [ID]", "a pointer goes down or lets go at (X, Y) in the next frame",
         pointer},
        {"set screen", 2, 2, "set screen W H", "the screen's size in pixels", setScreen},
        {"screenshot", 1, 2, "screenshot FILE [FACTOR]", "write the frame as a PNG at FACTOR times the screen's size",
         screenshot},
        {"expect button", 3, 3, "expect button X Y PATH|none", "a pointer at (X, Y) reaches that button", expectButton},
        {"expect buttons apart", 0, 0, "expect buttons apart", "no two pressable buttons overlap; each is on the screen whole",
         expectButtonsApart},
    });
}
