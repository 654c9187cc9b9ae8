#include "objectives/final_destination.h"

#include <cmath>
#include <cstdio>

#include "level/backup_game_controller_script.h"
#include "level/game_controller_script.h"
#include "objectives/objective_util.h"
#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"

void FinalDestination::Start() {
    startTimer = false;
    timer = 0;
    InvokeRepeating("CheckParking", 5, 1);
}

float FinalDestination::entryAngle(const engine::Vector3& zoneForward, const engine::Vector3& heading) {
    // In double precision and rounded, so that the 45° bound does not hang on float noise in acos.
    const double bx = -zoneForward.x, by = -zoneForward.y, bz = -zoneForward.z;
    const double len = std::sqrt((bx * bx + by * by + bz * bz) *
                                 (double(heading.x) * heading.x + double(heading.y) * heading.y +
                                  double(heading.z) * heading.z));
    if (len < 1e-12) return 0;
    double c = (bx * heading.x + by * heading.y + bz * heading.z) / len;
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    const double deg = std::acos(c) * 180.0 / 3.14159265358979323846;
    return static_cast<float>(std::round(deg * 1e4) / 1e4);
}

void FinalDestination::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag(desiredTag)) return;
    const float angle = entryAngle(transform().forward(), other.transform().forward());
    char text[32];
    std::snprintf(text, sizeof text, "%g", angle);
    log().info(text);
    if (reverseParking && !(angle < kReverseAngle)) return;
    startTimer = true;
    if (engine::AudioSource* sound = gameObject().getComponent<engine::AudioSource>()) sound->Play();
}

void FinalDestination::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().compareTag(desiredTag)) return;
    startTimer = false;
    timer = 0;
}

void FinalDestination::Update() {
    if (!startTimer) return;
    timer += engine().time().deltaTime();
    // A tenth of a millisecond of slack: 1.7 s of frames summed in float may fall a hair short.
    if (timer < kHoldSeconds - 1e-4f) return;
    startTimer = false;
    if (!gameManagerScript && carLevelScript) {
        BackupGameControllerScript* carLevel = carLevelScript.get();
        if (carLevel->currentState == BackupGameControllerScript::isGameOver) {
            log().debug("FinalDestination: the level has already failed");
            return;
        }
        gameObject().setActive(false);
        carLevel->LevelClear();
        log().info("Next Objective");
        return;
    }
    NEED(gameManagerScript);
    GameControllerScript* level = gameManagerScript.get();
    // A level that failed earlier in this frame (water, a fence) stays failed: the fixed steps and
    // their contacts run before this Update, so a failure and a completed hold in one frame always
    // end as a failure.
    if (level->currentState == GameControllerScript::isGameOver) {
        log().debug("FinalDestination: the level has already failed");
        return;
    }
    gameObject().setActive(false);
    level->LevelClear();
    log().info("Next Objective");
}

void FinalDestination::CheckParking() {
    // A refresh every second: the sign and markers are cues a zone may go without.
    if (!startTimer) {
        SET_ACTIVE_IF_SET(parkingSign, false);
        return;
    }
    SET_ACTIVE_IF_SET(parkingSign, true);
    for (const auto& cube : upDownCubes) SET_ACTIVE_IF_SET(cube, false);
}

KICKSTAND_COMPONENT(FinalDestination) {
    c.field("parkingSign", &FinalDestination::parkingSign)
        .field("reverseParking", &FinalDestination::reverseParking)
        .field("startTimer", &FinalDestination::startTimer)
        .field("timer", &FinalDestination::timer)
        .field("upDownCubes", &FinalDestination::upDownCubes)
        .field("desiredTag", &FinalDestination::desiredTag)
        .field("gameManagerScript", &FinalDestination::gameManagerScript)
        .field("carLevelScript", &FinalDestination::carLevelScript)
        .op("CheckParking", &FinalDestination::CheckParking);
}
