// Traffic on the navigation mesh.
//
// BM_TrafficFrame: a whole frame of car01.json in gameplay (the player's car driven on the throttle,
// its HUD, the camera rig, the level controller) with N traffic agents in one crowd, spread evenly
// round the level's two waypoint loops, each with its waypoint follower, road scan and wheels. The
// level's own release of traffic is switched off so that N is exact. Second argument: the avoidance
// quality (0 none .. 3 high); third: the range (m) around the player within which agents sample
// avoidance (the rest keep only the separation push).
//
// BM_NavBake: gathering the static colliders of a level and baking its mesh, as a load does.

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_components.h"
#include "level/backup_game_controller_script.h"
#include "platform/components/kits/car_touch_control.h"
#include "platform/components/nav/nav_mesh.h"
#include "platform/components/nav/nav_world.h"
#include "platform/components/platform_components.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_loader.h"
#include "traffic/sample_navigation.h"
#include "traffic/traffic_manager.h"

namespace {

bool registerClasses() {
    engine::registerPlatformComponents(engine::Registry::global());
    registerGameComponents(engine::Registry::global());
    return true;
}

nlohmann::json readScene(const std::string& name) {
    std::ifstream in(KICKSTAND_CONTENT_DIR "/scenes/" + name);
    return nlohmann::json::parse(in);
}

void commit(engine::Engine& eng, const nlohmann::json& doc, const std::string& label, int index) {
    // Named by its path, so the parts the scene includes are found beside it.
    auto parsed = engine::SceneLoader::parse(doc, KICKSTAND_CONTENT_DIR "/scenes/" + label, eng);
    if (const std::string* err = parsed.ok() ? nullptr : &parsed.error()) throw std::runtime_error(*err);
    engine::SceneLoader::commit(parsed.value(), eng, index);
}

struct TrafficLevel {
    bool registered = registerClasses();  // before the engine, which reads the launch resets
    engine::Engine eng;

    TrafficLevel(int agents, int avoidance, float range) {
        nlohmann::json doc = readScene("car01.json");
        doc["navigation"]["avoidance"] = avoidance;
        doc["navigation"]["avoidanceRange"] = range;
        commit(eng, doc, "car01.json", 4);
        engine::GameObject* traffic = eng.find("Traffic");
        traffic->getComponent<TrafficManager>()->setEnabled(false);
        eng.frame(1 / 60.0f);
        auto* gc = eng.find("GameController")->getComponent<BackupGameControllerScript>();
        gc->skipCutScene();
        gc->selectControls(0);
        gc->toggleEngine();
        eng.findIncludingInactive("Canvas/Controls/Throttle")->getComponent<CarTouchControl>()->OnPress();

        // Half the agents on each loop, evenly along its waypoints, each heading for the next one.
        const char* loops[2] = {"LoopA", "LoopB"};
        const char* kinds[4] = {"Sedan", "Taxi", "Hatch", "Van"};
        for (int l = 0; l < 2; ++l) {
            std::vector<engine::Vector3> pts;
            for (engine::Transform* t : eng.find(std::string("Traffic/") + loops[l])->transform().children())
                pts.push_back(t->position());
            std::vector<float> at{0};
            for (size_t i = 0; i < pts.size(); ++i)
                at.push_back(at.back() + engine::Vector3::distance(pts[i], pts[(i + 1) % pts.size()]));
            const int n = agents / 2 + (l == 0 ? agents % 2 : 0);
            for (int k = 0; k < n; ++k) {
                const float s = at.back() * static_cast<float>(k) / static_cast<float>(n);
                size_t seg = 0;
                while (seg + 1 < pts.size() && at[seg + 1] <= s) ++seg;
                const engine::Vector3 a = pts[seg], b = pts[(seg + 1) % pts.size()];
                const float f = (s - at[seg]) / std::max(at[seg + 1] - at[seg], 1e-3f);
                const std::string kind = std::string(loops[l]) + kinds[k % 4];
                engine::GameObject* car =
                    eng.instantiate(eng.resources().load(kind), a + (b - a) * f, engine::Quaternion::identity());
                // Waypoint (seg + 1) % count is next; startingPoint counts from 1.
                car->getComponent<SampleNavigation>()->startingPoint = static_cast<int>((seg + 1) % pts.size()) + 1;
            }
        }
        for (int i = 0; i < 180; ++i) eng.frame(1 / 60.0f);
        if (engine::NavWorld::of(eng).crowdSize() != agents) throw std::runtime_error("not every agent joined the crowd");
    }
};

void BM_TrafficFrame(benchmark::State& state) {
    TrafficLevel level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                       static_cast<float>(state.range(2)));
    for (auto _ : state) level.eng.frame(1 / 60.0f);
    state.counters["agents"] = static_cast<double>(engine::NavWorld::of(level.eng).crowdSize());
}
BENCHMARK(BM_TrafficFrame)
    ->Args({0, 1, 60})
    ->Args({50, 0, 60})
    ->Args({50, 1, 60})
    ->Args({50, 1, 100000})
    ->Args({50, 3, 100000})
    ->Args({200, 0, 60})
    ->Args({200, 1, 60})
    ->Args({200, 1, 100000})
    ->Unit(benchmark::kMicrosecond);

void BM_NavBake(benchmark::State& state) {
    registerClasses();
    const std::string name = state.range(0) == 1 ? "car01.json" : "car02.json";
    engine::Engine eng;
    const nlohmann::json doc = readScene(name);
    commit(eng, doc, name, 4);
    engine::NavWorld& world = engine::NavWorld::of(eng);
    engine::NavBakeStats stats;
    int colliders = 0;
    for (auto _ : state) {
        const engine::NavGeometry g = engine::NavWorld::staticGeometry(eng, world.settings().layers, &colliders);
        auto mesh = engine::NavMesh::bake(g, world.settings().bake, &stats);
        if (!mesh) throw std::runtime_error("bake failed: " + mesh.error());
        benchmark::DoNotOptimize(mesh->get());
    }
    state.counters["polygons"] = stats.polygons;
    state.counters["colliders"] = colliders;
    state.counters["cells"] = static_cast<double>(stats.gridWidth) * stats.gridHeight;
    state.counters["peakMiB"] = static_cast<double>(stats.peakBytes) / (1024.0 * 1024.0);
    state.counters["meshKiB"] = static_cast<double>(stats.meshBytes) / 1024.0;
}
BENCHMARK(BM_NavBake)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
