/*
 * Keeps the lamp state in a few flags and carries it to the lamp objects through applyLamps(), the
 * one place that switches them. The indicator and front light operations change the flags and
 * apply them at once, while Update() runs the blink clock and applies again each frame, which is
 * how the brake and reverse lamps follow the car controller. The sound operations change no lamp
 * and share play(). Each operation records its name before anything can make it return early.
 */
#include "platform/components/kits/car_light_controller.h"

#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/components/kits/car_controller.h"

namespace {
void setAll(const std::vector<engine::Ref<engine::GameObject>>& lamps, bool on) {
    for (const auto& l : lamps)
        if (engine::GameObject* go = l.get()) go->setActive(on);
}
}  // namespace

void CarLightController::record(const char* what) {
    calls_.emplace_back(what);
    log().debug(std::string("CarLightController: ") + what);
}

// Looked up anew on each call and not cached. A null result is allowed: applyLamps() then keeps
// the brake and reverse lamps dark.
engine::CarController* CarLightController::car() const { return gameObject().getComponentInParent<engine::CarController>(); }

void CarLightController::setIndicators(bool left, bool right) {
    leftBlinking = left;
    rightBlinking = right;
    // A lamp switched on lights at once, so the press is seen; the cycle starts from there.
    blinkLit = left || right;
    // Drops the time left from an earlier blink, which would otherwise cut the first lit phase
    // short.
    blinkClock_ = 0;
    applyLamps();
}

void CarLightController::leftIndicatorOn() {
    record("leftIndicatorOn");
    // False while both sides blink, so a press then switches over to the left side alone instead
    // of turning everything off.
    const bool alreadyOn = leftBlinking && !rightBlinking;
    setIndicators(!alreadyOn, false);
}

void CarLightController::rightIndicatorOn() {
    record("rightIndicatorOn");
    const bool alreadyOn = rightBlinking && !leftBlinking;
    setIndicators(false, !alreadyOn);
}

void CarLightController::bothIndicators() {
    record("bothIndicators");
    // One side blinking does not count as on: the press then adds the other side and restarts the
    // cycle for both.
    const bool alreadyOn = leftBlinking && rightBlinking;
    setIndicators(!alreadyOn, !alreadyOn);
}

void CarLightController::frontLights() {
    record("frontLights");
    frontLightsOn = !frontLightsOn;
    applyLamps();
}

// A missing clip or sound source is no error: the call stays in the record and only a debug line
// tells that nothing was played.
void CarLightController::play(const engine::AudioClipRef& clip, const char* what) {
    record(what);
    if (!clip) {
        log().debug(std::string("CarLightController: no clip for ") + what);
        return;
    }
    engine::AudioSource* src = soundSource.get();
    if (!src) src = gameObject().getComponent<engine::AudioSource>();
    if (!src) {
        log().debug(std::string("CarLightController: no sound source for ") + what);
        return;
    }
    src->PlayOneShot(clip);
}

void CarLightController::reverseSound() { play(reverseClip, "reverseSound"); }
void CarLightController::brakeSound() { play(brakeClip, "brakeSound"); }
void CarLightController::wiperSound() { play(wiperClip, "wiperSound"); }
void CarLightController::horn() { play(hornClip, "horn"); }
void CarLightController::radioChatter() { play(radioClip, "radioChatter"); }

void CarLightController::applyLamps() {
    setAll(leftIndicatorLights, leftBlinking && blinkLit);
    setAll(rightIndicatorLights, rightBlinking && blinkLit);
    setAll(frontLightObjects, frontLightsOn);
    const engine::CarController* c = car();
    // The brake input also backs the car up from a standstill, so the check on forward speed keeps
    // the brake lamps dark while reversing.
    setAll(brakeLightObjects, c && c->lastInput.brake > 0 && c->forwardVelocity > 0.05f);
    setAll(reverseLightObjects, c && c->currentGear < 0);
}

void CarLightController::Start() { applyLamps(); }

void CarLightController::Update() {
    // An interval of 0 or less must not reach the loop below: subtracting it would never bring the
    // clock under the interval, and the loop would not end.
    if ((leftBlinking || rightBlinking) && blinkInterval > 0) {
        blinkClock_ += engine().time().deltaTime();
        // A long frame can span several half cycles. With an interval of 0.5 and the clock at 1.2
        // the lamps flip twice and 0.2 is left over; keeping that remainder stops the rhythm from
        // drifting.
        while (blinkClock_ >= blinkInterval) {
            blinkClock_ -= blinkInterval;
            blinkLit = !blinkLit;
            // Plays on the change to lit only, so once per full cycle. The first lit phase comes
            // from setIndicators() and has no tick.
            if (blinkLit && indicatorClip) {
                engine::AudioSource* src = soundSource.get();
                if (!src) src = gameObject().getComponent<engine::AudioSource>();
                if (src) src->PlayOneShot(indicatorClip, 0.5f);
            }
        }
    }
    applyLamps();
}

KICKSTAND_COMPONENT(CarLightController) {
    using L = CarLightController;
    // lastCall and callCount are worked out from the recorded calls, so their setters ignore what
    // is written.
    c.field("leftIndicatorLights", &L::leftIndicatorLights)
        .field("rightIndicatorLights", &L::rightIndicatorLights)
        .field("frontLightObjects", &L::frontLightObjects)
        .field("brakeLightObjects", &L::brakeLightObjects)
        .field("reverseLightObjects", &L::reverseLightObjects)
        .field("blinkInterval", &L::blinkInterval)
        .field("soundSource", &L::soundSource)
        .field("reverseClip", &L::reverseClip)
        .field("brakeClip", &L::brakeClip)
        .field("wiperClip", &L::wiperClip)
        .field("hornClip", &L::hornClip)
        .field("radioClip", &L::radioClip)
        .field("indicatorClip", &L::indicatorClip)
        .field("leftBlinking", &L::leftBlinking)
        .field("rightBlinking", &L::rightBlinking)
        .field("frontLightsOn", &L::frontLightsOn)
        .field("blinkLit", &L::blinkLit)
        .property<std::string>("lastCall", [](const L& l) { return l.lastCall(); }, [](L&, std::string) {})
        .property<int>(
            "callCount", [](const L& l) { return static_cast<int>(l.calls().size()); }, [](L&, int) {})
        .op("leftIndicatorOn", &L::leftIndicatorOn)
        .op("rightIndicatorOn", &L::rightIndicatorOn)
        .op("bothIndicators", &L::bothIndicators)
        .op("frontLights", &L::frontLights)
        .op("reverseSound", &L::reverseSound)
        .op("brakeSound", &L::brakeSound)
        .op("wiperSound", &L::wiperSound)
        .op("horn", &L::horn)
        .op("radioChatter", &L::radioChatter);
}
