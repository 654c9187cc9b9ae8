// What the frame loop costs per component: one frame of N components whose Update does nothing,
// against a hand-written loop making the same virtual call on the same components. The ratio of the
// two (goal: within 1.5x) is the engine's overhead per Update: the active/started checks, the list
// walk and the rest of the frame's fixed steps.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/engine.h"

namespace {

class EmptyUpdate : public engine::Component {
  public:
    void Update() override {}
};

// A world of `n` live objects, one EmptyUpdate each, past their first frame (Start has run).
struct World {
    engine::Engine eng;
    std::vector<engine::Component*> components;

    explicit World(int n) {
        eng.time().fixedDeltaTime = 0;  // no fixed steps: the frame is the Update pass and its overhead
        components.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) components.push_back(eng.createObject("E")->addComponent<EmptyUpdate>());
        eng.frame(1.0f / 60.0f);
    }
};

void BM_FrameOfEmptyUpdates(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    for (auto _ : state) w.eng.frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfEmptyUpdates)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The baseline: the same components, the same virtual call, nothing else.
void BM_HandWrittenLoop(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (engine::Component* c : w.components) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HandWrittenLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
