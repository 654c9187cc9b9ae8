/*
 * Turns collisions into a timed crash: OnCollisionEnter decides whether a hit counts, Crash
 * switches the bike's controller off and schedules CrashOver, and CrashOver weighs the shared
 * crashCount against the level's threshold to choose a reset or the failure report. The crashed
 * flag guards both ends, so hits during a fall start no second crash, and CrashOver does nothing
 * when no crash is running.
 */
#include "platform/components/kits/bike_rider.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/components/kits/bike_controller.h"

int BikeRider::crashCount = 0;

namespace {
constexpr const char* kLevelControllerClass = "GameControllerScript";
constexpr const char* kResetServiceClass = "carReset";

engine::Component* componentOfClass(engine::GameObject* go, const std::string& cls) {
    if (!go) return nullptr;
    // Destroyed components can still be in the list, so they are skipped; the first live match by
    // class name wins.
    for (auto& c : go->components())
        if (!c->isDestroyed() && c->className() == cls) return c.get();
    return nullptr;
}
}  // namespace

void BikeRider::Awake() { crashCount = 0; }

void BikeRider::Start() {
    if (!gameController) gameController = findLevelController();
}

engine::Component* BikeRider::findLevelController() {
    return componentOfClass(engine().findWithTag("GameController"), kLevelControllerClass);
}

BikeController* BikeRider::bike() const { return gameObject().getComponentInParent<BikeController>(); }

void BikeRider::OnCollisionEnter(engine::Collision& collision) {
    // This test comes first, so contact with an object tagged Player is ignored at any speed, even
    // by the rider's own body.
    if (collision.gameObject && collision.gameObject->compareTag("Player")) return;
    // The rider's own body or head touching the world is a fall, however slow.
    if (collision.thisCollider && collision.thisCollider->transform().isChildOf(&transform())) {
        Crash();
        return;
    }
    const auto& v = collision.relativeVelocity;
    // The limit itself counts as a crash: with 12 m/s, a relative velocity of (0, -9, 8) gives
    // about 12.04 and throws the rider.
    if (std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) >= crashImpact) Crash();
}

void BikeRider::Crash() {
    if (crashed) return;
    crashed = true;
    if (BikeController* b = bike()) {
        // A bike on physics falls and slides its course; the reset stops it.
        if (!b->hasPhysics()) b->Halt();
        b->isActive = false;
    }
    // The method is named by a string, so renaming CrashOver means changing this text too.
    Invoke("CrashOver", crashDuration);
}

void BikeRider::CrashOver() {
    if (!crashed) return;
    crashed = false;
    // Looks again in case no controller was found at the start.
    if (!gameController) gameController = findLevelController();
    engine::Component* level = gameController.get();

    // Without a level controller there is no limit to read; the crash is answered like the first one.
    int threshold = 1;
    if (level) {
        if (const engine::FieldInfo* f = level->classInfo() ? level->classInfo()->field("crashesThreshold") : nullptr) {
            const engine::Json v = f->get(*level);
            if (v.is_number_integer()) threshold = v.get<int>();
        }
    }

    // With a threshold of 1, the first crash finds 0 < 1 and resets, raising the count to 1; the
    // second finds 1 < 1 false and goes to the failure branch, which leaves the controller
    // inactive.
    if (crashCount < threshold) {
        log().info(" ------------------------ Reset ------------------ ");
        if (engine::Component* reset = componentOfClass(engine().findWithTag("carReset"), kResetServiceClass))
            engine().callOperation(*reset, "ResetCar");
        else
            log().debug("BikeRider: no reset service tagged carReset");
        ++crashCount;
        gameOverArmed = true;
        if (BikeController* b = bike()) {
            b->Halt();
            b->isActive = true;
        }
    } else {
        log().info(" ------------------------ gameOver ------------------ ");
        if (gameOverArmed) {
            if (level)
                engine().callOperation(*level, "gameOver");
            else
                log().debug("BikeRider: no level controller to report the failure to");
        }
    }
}

KICKSTAND_COMPONENT(BikeRider) {
    c.field("gameController", &BikeRider::gameController)
        .field("gameOverArmed", &BikeRider::gameOverArmed)
        .field("crashDuration", &BikeRider::crashDuration)
        .field("crashImpact", &BikeRider::crashImpact)
        .field("crashed", &BikeRider::crashed)
        .staticField("crashCount", &BikeRider::crashCount)
        .atLaunch([] { BikeRider::crashCount = 0; })
        .op("Crash", &BikeRider::Crash)
        .op("CrashOver", &BikeRider::CrashOver);
}
