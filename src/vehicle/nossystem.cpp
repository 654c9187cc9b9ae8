/*
 * Runs a nitro gauge that drains while boosting and refills otherwise. The button calls and Update
 * share the flags nitroboost (boost wanted) and engine (armed); Update turns them into applyforce,
 * which FixedUpdate reads to push the target that Start chose. Input and points are therefore
 * handled per frame and the push per physics step.
 */
#include "vehicle/nossystem.h"

#include <cmath>

#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/engine/force_receiver.h"
#include "platform/components/ui/image.h"

namespace {
// Points outside the gauge (an endless refill when the divisor is 0, a NaN frame time) are brought
// back into it, so the gauge and the next boost always see a sane value.
float inGauge(float points) {
    // NaN needs its own test because it compares false with both bounds and could slip through a
    // clamp.
    if (std::isnan(points)) return nossystem::kGaugeMax;
    return engine::mathf::clamp(points, nossystem::kGaugeMin, nossystem::kGaugeMax);
}
}  // namespace

void nossystem::Start() {
    // The rigid body when the object has one; otherwise whatever else takes a push (a kinematic drive).
    if (engine::Rigidbody* body = gameObject().getComponent<engine::Rigidbody>()) {
        car = body;
        return;
    }
    // Takes the first receiver in component order. If there is none, car keeps what the scene
    // assigned, and the log line appears only when that is empty too.
    for (auto& c : gameObject().components())
        if (dynamic_cast<engine::ForceReceiver*>(c.get())) {
            car = c.get();
            break;
        }
    if (!car) log().debug("nossystem: nothing on " + gameObject().path() + " takes a push");
}

// Arms the system as well as asking for a boost; while engine is false, Update cancels the request
// in the same frame.
void nossystem::nosOn() {
    nitroboost = true;
    engine = true;
    NEED_OPTIONAL(aud);
    aud->Play();
}

// Disarming also blocks left Shift until engine is set again.
void nossystem::nosOff() {
    nitroboost = false;
    engine = false;
    NEED_OPTIONAL(aud);
    aud->Stop();
}

void nossystem::showGauge() {
    NEED_IF_SET(nosUI);  // every frame
    nosUI->setFillAmount(nospoints / 10.0f);
}

void nossystem::Update() {
    // `engine` is the armed flag here, so the context is named through the base.
    const float dt = Component::engine().time().deltaTime();
    const engine::Input& in = Component::engine().input();
    bool boost = false;
    // Shift needs an armed system and at least 1 point, and it raises the same request flag as the
    // button.
    if (in.getKey(engine::KeyCode::LeftShift) && nospoints >= 1 && engine) {
        nitroboost = true;
        boost = true;
    } else if (in.getKeyUp(engine::KeyCode::LeftShift) || nospoints <= 1 || !engine) {
        // Releasing Shift also ends a boost that the button began. At exactly 1 point a held Shift
        // still boosts, while a button boost stops here.
        nitroboost = false;
    } else {
        // Shift plays no part here, so the button's request simply carries on.
        boost = nitroboost;
    }

    if (boost) {
        applyforce = true;
        // At 30 points per second a 0.02 s frame costs 0.6 points, taking 100 to 99.4.
        nospoints = inGauge(nospoints - nosuserate * dt);
        SET_ACTIVE_IF_SET(Lnitro, true);
        showGauge();
    } else {
        SET_ACTIVE_IF_SET(Lnitro, false);
        applyforce = false;
    }

    // Tests the request, not the local boost, so a boost cancelled above starts refilling in the
    // same frame.
    if (!nitroboost && nospoints <= maxnospoints) {
        // The rate sits in the divisor, so a larger NosRegenarationRate refills more slowly. With
        // rate 1, fill rate 0.03 and dt 0.02 the divisor is 1.0006 and the frame adds about 0.08
        // points.
        const float divisor = engine::mathf::clamp(NosRegenarationRate + nosfillrate * dt, 0, 100);
        nospoints = inGauge(nospoints + (nosfillrate + 0.05f / divisor));
        showGauge();
    }
}

void nossystem::FixedUpdate() {
    // The flag holds until the next Update, so several physics steps within one frame each push.
    if (!applyforce) return;
    engine::Component* target = car.get();
    // car can also be set from the scene, so its type is tested at each step; a null target fails
    // both casts and nothing is pushed.
    if (auto* body = dynamic_cast<engine::Rigidbody*>(target)) {
        body->addForce(transform().forward() * nitropower, engine::ForceMode::Force);
        return;
    }
    if (auto* receiver = dynamic_cast<engine::ForceReceiver*>(target)) receiver->addForce(transform().forward() * nitropower);
}

KICKSTAND_COMPONENT(nossystem) {
    c.field("nospoints", &nossystem::nospoints)
        .field("maxnospoints", &nossystem::maxnospoints)
        .field("nosfillrate", &nossystem::nosfillrate)
        .field("nosuserate", &nossystem::nosuserate)
        .field("nitroboost", &nossystem::nitroboost)
        .field("engine", &nossystem::engine)
        .field("nitropower", &nossystem::nitropower)
        .field("applyforce", &nossystem::applyforce)
        .field("car", &nossystem::car)
        .field("NosRegenarationRate", &nossystem::NosRegenarationRate)
        .field("nosUI", &nossystem::nosUI)
        .field("Lnitro", &nossystem::Lnitro)
        .field("aud", &nossystem::aud)
        .op("nosOn", &nossystem::nosOn)
        .op("nosOff", &nossystem::nosOff);
}
