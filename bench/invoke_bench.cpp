// Timed invocations: the cost of a frame against the number pending. Each frame the same number of
// repeating invocations (16) fall due and are rescheduled, however many wait behind them, so a frame's
// cost should grow at most with the logarithm of the pending count. The second benchmark is a frame
// in which nothing is due at all.

#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace {

class BenchTicker : public engine::Component {
  public:
    int ticks = 0;
    void Tick() { ++ticks; }
};

KICKSTAND_DECLARE_COMPONENT(BenchTicker);

void registerBenchClasses() { KICKSTAND_ADD_COMPONENT(engine::Registry::global(), BenchTicker); }

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kDuePerFrame = 16;

void BM_FrameWithPendingInvocations(benchmark::State& state) {
    registerBenchClasses();
    const int pending = static_cast<int>(state.range(0));
    engine::Engine eng;
    eng.time().fixedDeltaTime = 0;
    // One invocation per component, the due times spread evenly over one period: every frame the next
    // kDuePerFrame fall due and go back to the end of the queue.
    const float period = kFrame * static_cast<float>(pending) / kDuePerFrame;
    for (int i = 0; i < pending; ++i) {
        BenchTicker* t = eng.createObject("T")->addComponent<BenchTicker>();
        t->InvokeRepeating("Tick", kFrame + period * static_cast<float>(i) / static_cast<float>(pending),
                           period);
    }
    eng.frame(kFrame);
    for (auto _ : state) eng.frame(kFrame);
    state.counters["pending"] = static_cast<double>(eng.invokes().pending());
}
BENCHMARK(BM_FrameWithPendingInvocations)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNothingDue(benchmark::State& state) {
    registerBenchClasses();
    const int pending = static_cast<int>(state.range(0));
    engine::Engine eng;
    eng.time().fixedDeltaTime = 0;
    for (int i = 0; i < pending; ++i)
        eng.createObject("T")->addComponent<BenchTicker>()->Invoke("Tick", 1.0e6f + static_cast<float>(i));
    eng.frame(kFrame);
    for (auto _ : state) eng.frame(kFrame);
}
BENCHMARK(BM_FrameWithNothingDue)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

KICKSTAND_COMPONENT(BenchTicker) { c.op("Tick", &BenchTicker::Tick); }
