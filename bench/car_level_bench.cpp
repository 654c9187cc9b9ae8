// A frame of an engine-vehicle level (content/scenes/car01.json) in gameplay: the player's car driven
// on the kinematic drive, its lights, nitro and HUD, the camera rig and the level controller; in the
// chase view and in the dashboard view (whose placement repeats every 0.001 s). The level's traffic is
// released while it runs; traffic_bench measures frames with a fixed number of agents.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cameras/kit_cam_manager.h"
#include "core/game_components.h"
#include "level/backup_game_controller_script.h"
#include "platform/components/kits/car_touch_control.h"
#include "platform/components/platform_components.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace {

bool registerClasses() {
    engine::registerPlatformComponents(engine::Registry::global());
    registerGameComponents(engine::Registry::global());
    return true;
}

struct CarLevel {
    bool registered = registerClasses();  // before the engine, which reads the launch resets
    engine::Engine eng;
    explicit CarLevel(int views) {
        const std::string scenes = KICKSTAND_CONTENT_DIR "/scenes/";
        eng.setBuildList({scenes + "menu.json", scenes + "car01.json"});
        if (!eng.loadSceneNow(scenes + "car01.json", 4)) throw std::runtime_error("car01.json did not load");
        eng.frame(1 / 60.0f);
        auto* gc = eng.find("GameController")->getComponent<BackupGameControllerScript>();
        gc->skipCutScene();
        gc->selectControls(0);
        gc->toggleEngine();
        eng.findIncludingInactive("Canvas/Controls/Throttle")->getComponent<CarTouchControl>()->OnPress();
        auto* cams = eng.find("CameraRig")->getComponent<KitCamManager>();
        for (int i = 0; i < views; ++i) cams->ChangeCamera();
        for (int i = 0; i < 120; ++i) eng.frame(1 / 60.0f);
    }
};

void BM_CarLevelFrame(benchmark::State& state) {
    CarLevel level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.eng.frame(1 / 60.0f);
}
// 0: the chase view; 3: the dashboard view.
BENCHMARK(BM_CarLevelFrame)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
