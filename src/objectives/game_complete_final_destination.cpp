/*
 * Plays the finale as a chain of delayed calls: each step switches the previous effect off and the
 * next one on, plays the sound and schedules its successor by name. Entry is second 0, Fire4On
 * runs at second 3 and LevelClear at second 4. The camera, effects and sound are optional, while
 * the level controller found in Start is needed only by the last step.
 */
#include "objectives/game_complete_final_destination.h"

#include "level/game_controller_script.h"
#include "objectives/objective_util.h"
#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"

void GameCompleteFinalDestination::Start() { GC = engine().findObjectOfType<GameControllerScript>(); }

void GameCompleteFinalDestination::playSound() {
    // A missing sound leaves only this helper, so the calling step still schedules the next one.
    NEED_OPTIONAL(FireSound);
    FireSound->Play();
}

void GameCompleteFinalDestination::OnTriggerEnter(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return;
    SET_ACTIVE_OPTIONAL(FinalCamera, true);
    SET_ACTIVE_OPTIONAL(Fire1, true);
    playSound();
    Invoke("Fire2On", 1);
}

void GameCompleteFinalDestination::Fire2On() {
    SET_ACTIVE_OPTIONAL(Fire1, false);
    SET_ACTIVE_OPTIONAL(Fire2, true);
    playSound();
    Invoke("Fire3On", 1);
}

void GameCompleteFinalDestination::Fire3On() {
    SET_ACTIVE_OPTIONAL(Fire2, false);
    SET_ACTIVE_OPTIONAL(Fire3, true);
    playSound();
    Invoke("Fire4On", 1);
}

void GameCompleteFinalDestination::Fire4On() {
    SET_ACTIVE_OPTIONAL(Fire3, false);
    // No later step switches Fire4 off, so it is still lit when the level is cleared.
    SET_ACTIVE_OPTIONAL(Fire4, true);
    playSound();
    Invoke("LevelClear", 1);
}

void GameCompleteFinalDestination::LevelClear() {
    NEED(GC);
    // The state is read now and not at entry, so a failure during the four seconds of effects
    // still counts.
    GameControllerScript* level = GC.get();
    // Same rule as the parking goal: a failed level is not cleared afterwards.
    if (level->currentState == GameControllerScript::isGameOver) return;
    level->LevelClear();
}

KICKSTAND_COMPONENT(GameCompleteFinalDestination) {
    c.field("GC", &GameCompleteFinalDestination::GC)
        .field("FinalCamera", &GameCompleteFinalDestination::FinalCamera)
        .field("Fire1", &GameCompleteFinalDestination::Fire1)
        .field("Fire2", &GameCompleteFinalDestination::Fire2)
        .field("Fire3", &GameCompleteFinalDestination::Fire3)
        .field("Fire4", &GameCompleteFinalDestination::Fire4)
        .field("FireSound", &GameCompleteFinalDestination::FireSound)
        .op("Fire2On", &GameCompleteFinalDestination::Fire2On)
        .op("Fire3On", &GameCompleteFinalDestination::Fire3On)
        .op("Fire4On", &GameCompleteFinalDestination::Fire4On)
        .op("LevelClear", &GameCompleteFinalDestination::LevelClear);
}
