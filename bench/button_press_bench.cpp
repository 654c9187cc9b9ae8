// A button press as the menu makes it: a scene file binds the button to an operation of a script
// with an option code, and each iteration presses it once. The target object carries a few other
// components first, as menu objects do: a press that searched for the bound component by class name
// would pay for them (bindings are resolved when the scene is read, so a press does not). The second
// benchmark binds an operation without argument and a SetActive, the menu's other two forms.

#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/components/platform_components.h"
#include "platform/components/ui/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_loader.h"

namespace {

class BenchMenuScript : public engine::Component {
  public:
    int last = 0;
    int calls = 0;
    void choose(int option) {
        last = option;
        ++calls;
    }
    void open() { ++calls; }
};

class BenchFiller : public engine::Component {};

const char* kScene = R"({"objects": [
  {"name": "Menu", "components": [{"class": "BenchFiller"}, {"class": "BenchFiller"}, {"class": "BenchFiller"},
                                  {"class": "BenchMenuScript"}]},
  {"name": "Panel"},
  {"name": "Canvas", "children": [
    {"name": "Choose", "components": [{"class": "Button", "onClick": [
       {"target": "/Menu:BenchMenuScript", "call": "choose", "arg": 3}]}]},
    {"name": "Open", "components": [{"class": "Button", "onClick": [
       {"target": "/Menu:BenchMenuScript", "call": "open"},
       {"target": "/Panel", "call": "SetActive", "arg": true}]}]}]}]})";

KICKSTAND_DECLARE_COMPONENT(BenchMenuScript);
KICKSTAND_DECLARE_COMPONENT(BenchFiller);

void registerBenchClasses() {
    engine::Registry& registry = engine::Registry::global();
    engine::registerPlatformComponents(registry);
    KICKSTAND_ADD_COMPONENT(registry, BenchMenuScript);
    KICKSTAND_ADD_COMPONENT(registry, BenchFiller);
}

engine::Button* loadButton(engine::Engine& eng, const std::string& path) {
    auto parsed = engine::SceneLoader::parse(nlohmann::json::parse(kScene), "bench.json", eng);
    engine::SceneBuild* build = parsed.ok() ? &parsed.value() : nullptr;
    if (!build) return nullptr;
    engine::SceneLoader::commit(*build, eng, 0);
    eng.frame(1.0f / 60.0f);
    engine::GameObject* go = eng.find(path);
    return go ? go->getComponent<engine::Button>() : nullptr;
}

void pressLoop(benchmark::State& state, const std::string& path) {
    registerBenchClasses();
    engine::Engine eng;
    engine::Button* button = loadButton(eng, path);
    if (!button) {
        state.SkipWithError("the bench scene did not load");
        return;
    }
    for (auto _ : state) {
        auto pressed = button->click();
        benchmark::DoNotOptimize(pressed);
    }
}

void BM_ButtonPressWithOptionCode(benchmark::State& state) { pressLoop(state, "Canvas/Choose"); }
BENCHMARK(BM_ButtonPressWithOptionCode)->Unit(benchmark::kNanosecond);

void BM_ButtonPressOperationAndSetActive(benchmark::State& state) { pressLoop(state, "Canvas/Open"); }
BENCHMARK(BM_ButtonPressOperationAndSetActive)->Unit(benchmark::kNanosecond);

}  // namespace

KICKSTAND_COMPONENT(BenchMenuScript) { c.op("choose", &BenchMenuScript::choose).op("open", &BenchMenuScript::open); }
KICKSTAND_COMPONENT(BenchFiller) {}
