/*
 * Start schedules instantiation, which zeroes the total, looks up the bike and turns the watch on;
 * from then Update feeds the bike's z and x angles to addTilt on pro-mode frames.
 */
#include "objectives/truckflip.h"

#include "core/pref_keys.h"
#include "level/game_controller_script.h"
#include "objectives/objective_util.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

void truckflip::Start() {
    playerRotationCheckActivate = false;
    Invoke("instantiation", 10);
}

void truckflip::instantiation() {
    resetTime = 0;
    objectives::findLevelController(*this, gameController, gameManager);
    player = engine().findWithTag("Player");
    playerRotationCheckActivate = true;
}

void truckflip::addTilt(float angle) {
    // The test takes angles as 0 to 360, so a lean of -45° reads as 315 and passes as upright,
    // while 90 counts; exactly 60 and 300 do not.
    if (!(angle > 60 && angle < 300)) return;
    resetTime += engine().time().deltaTime();
    if (resetTime > 4) log().info("level fail due to rotation");
}

void truckflip::Update() {
    if (prefs().getInt(keys::kMode) != keys::kModePro || !playerRotationCheckActivate) return;
    NEED_IF_SET(player);  // every frame
    engine::GameObject* bike = player.get();
    const engine::Vector3 e = bike->transform().eulerAngles();
    addTilt(e.z);
    // Both axes add to the same total.
    addTilt(e.x);
}

KICKSTAND_COMPONENT(truckflip) {
    c.field("resetTime", &truckflip::resetTime)
        .field("gameController", &truckflip::gameController)
        .field("gameManager", &truckflip::gameManager)
        .field("player", &truckflip::player)
        .field("playerRotationCheckActivate", &truckflip::playerRotationCheckActivate)
        .op("instantiation", &truckflip::instantiation);
}
