#pragma once
// A tiny level for the objective tests: a level controller in play, a bike tagged "Player" with a
// collider, and helpers to make volumes and send trigger and collision events.

#include <string>

#include "level/game_controller_script.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace testsupport {

class ObjectiveWorld : public EngineTest {
protected:
    ObjectiveWorld() {
        level = eng.createObject("GameController");
        level->tag = "GameController";
        controller = level->addComponent<GameControllerScript>();
        bike = eng.createObject("Bike");
        bike->tag = "Player";
        bike->addComponent<engine::Collider>();
        controller->playerRef = bike;
    }
    /// A new object with a collider (a trigger when asked) and component T.
    template <class T>
    T* volume(const std::string& name, bool trigger = true) {
        engine::GameObject* go = eng.createObject(name);
        go->addComponent<engine::Collider>()->isTrigger = trigger;
        return go->addComponent<T>();
    }
    void enter(engine::GameObject& a, engine::GameObject& b) { eng.sendTrigger(a, b, 0); }
    void exit(engine::GameObject& a, engine::GameObject& b) { eng.sendTrigger(a, b, 2); }
    void hit(engine::GameObject& a, engine::GameObject& b) { eng.sendCollision(a, b, 0); }
    /// Runs frames for `seconds` of game time at 1/60 s.
    void run(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    engine::GameObject* level = nullptr;
    GameControllerScript* controller = nullptr;
    engine::GameObject* bike = nullptr;
};

}  // namespace testsupport
