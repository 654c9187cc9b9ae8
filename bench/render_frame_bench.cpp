// Frame time of the drawn game at 1280 x 720 on whatever OpenGL the offscreen video driver gives (Mesa's
// software renderer here): the menu's play screen, and level 1 while the bike rides down the track,
// with shadows and without, and at the low quality setting (no shadows, the world at half resolution).
// Each iteration is one whole frame (the game's update, the drawing, and the wait until the picture is
// finished); the median and the 99th percentile of the frame times are reported as counters. Run with LP_NUM_THREADS=2 for the two-thread figures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "game_session.h"
#include "platform/components/ui/button.h"
#include "platform/engine/engine.h"
#include "registration.h"
#include "window_front.h"

namespace {

struct Drawn {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<WindowFront> front;
};

/// A hidden 1280 x 720 window drawing `scene`, brought to where it is measured (empty on failure,
/// with the reason in `error`).
Drawn open(int scene, bool shadows, bool low, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    static const bool registered = (registerKickstand(), true);
    (void)registered;
    Drawn d;
    SessionOptions opts;
    opts.savePath = ":memory:";
    d.session = std::make_unique<GameSession>(opts);
    d.front = std::make_unique<WindowFront>();
    WindowFrontOptions w;
    w.width = 1280;
    w.height = 720;
    w.hidden = true;
    w.vsync = false;
    w.shadows = shadows;
    w.lowQuality = low;
    if (auto opened = d.front->open(*d.session, w); !opened) {
        error = opened.error();
        return {};
    }
    if (auto loaded = d.session->loadScene(scene); !loaded) {
        error = loaded.error();
        return {};
    }
    d.session->runFrames(6);
    if (scene != 0) {
        // Past the intro, buttons chosen, throttle held: the bike rides down the track.
        d.session->runFrames(d.session->framesFor(3.5));
        engine::Engine& e = d.session->engine();
        if (auto* go = e.findIncludingInactive("Canvas/ControlPanel/ButtonsScheme"))
            if (auto* b = go->getComponent<engine::Button>()) b->click();
        d.session->runFrames(2);
        e.input().press(engine::KeyCode::UpArrow);
        d.session->runFrames(d.session->framesFor(1.0));
    }
    return d;
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void frames(benchmark::State& state, int scene, bool shadows, bool low = false) {
    std::string error;
    Drawn d = open(scene, shadows, low, error);
    if (!d.session) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> ms;
    const double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        d.session->runFrames(1);
        d.front->gameWindow().finish();
        const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(dt);
        ms.push_back(dt * 1000);
    }
    const double cpu = processCpuSeconds() - cpu0;
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    // Work summed over every thread (the renderer's own ones too): steadier than wall time on a
    // loaded machine.
    state.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(ms.size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["fps"] = 1000.0 / ms[ms.size() / 2];
    d.session->afterFrame = nullptr;
}

void BM_MenuFrame(benchmark::State& s) { frames(s, 0, true); }
void BM_Level1Frame(benchmark::State& s) { frames(s, 1, true); }
void BM_Level1FrameNoShadows(benchmark::State& s) { frames(s, 1, false); }
void BM_MenuFrameLowQuality(benchmark::State& s) { frames(s, 0, false, true); }
void BM_Level1FrameLowQuality(benchmark::State& s) { frames(s, 1, false, true); }

BENCHMARK(BM_MenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Level1Frame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Level1FrameNoShadows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_MenuFrameLowQuality)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Level1FrameLowQuality)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
