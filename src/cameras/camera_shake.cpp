/*
 * Runs a camera shake that fades by a fixed step per frame, with a score charge and, in amateur
 * mode, a rising message. DoShake records the camera's pose and sets the intensity; Update
 * displaces the camera around that pose until the intensity is used up, then schedules
 * scoreDeductionoff to reset the message.
 */
#include "cameras/camera_shake.h"

#include <vector>

#include "core/pref_keys.h"
#include "core/wallet.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

void CameraShake::Start() {
    checking = false;
    Shaking = false;
}

float CameraShake::uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

engine::Vector3 CameraShake::insideUnitSphere() {
    // Rejection sampling: points are drawn from the enclosing cube until one falls inside the unit
    // sphere, which spreads them evenly. About 52% of draws pass, so two tries are typical.
    for (;;) {
        engine::Vector3 p{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

void CameraShake::DoShake() {
    if (prefs().getInt(keys::kMode) == keys::kModeAmateur) {
        // The position is stored only once per rise. A second shake while the message is still up
        // would otherwise record the risen position as its home.
        if (scoreDeduction && !messageHome_) {
            messageStart_ = scoreDeduction->transform().localPosition;
            messageHome_ = true;
        }
        // The message is the cue of the charge, which is made without it too.
        SET_ACTIVE_OPTIONAL(scoreDeduction, true);
        checking = true;
    }
    Wallet(prefs()).chargeScore(kShakeCharge);
    OriginalPos = transform().position();
    OriginalRot = transform().rotation();
    Shaking = true;
    ShakeDecay = kShakeStartDecay;
    ShakeIntensity = kShakeStartIntensity;
}

void CameraShake::Update() {
    if (checking) {
        if (engine::GameObject* msg = scoreDeduction.get()) {
            engine::Transform& t = msg->transform();
            // Scaled by the frame time, so the rise doesn't depend on the frame rate: a 0.02 s
            // frame moves it 0.6 units.
            t.setPosition(t.position() + t.up() * (kMessageRiseSpeed * engine().time().deltaTime()));
        }
    }
    if (ShakeIntensity > 0) {
        transform().setPosition(OriginalPos + insideUnitSphere() * ShakeIntensity);
        const float x = uniform(-ShakeIntensity, ShakeIntensity);
        const float y = uniform(-ShakeIntensity, ShakeIntensity);
        const float z = uniform(-ShakeIntensity, ShakeIntensity);
        const float w = uniform(-ShakeIntensity, ShakeIntensity);
        // The components are used as they are, not normalised, as the shake has always looked.
        transform().setRotation(engine::Quaternion(OriginalRot.x + x * 0.2f, OriginalRot.y + y * 0.2f,
                                                   OriginalRot.z + z * 0.2f, OriginalRot.w + w * 0.2f));
        // The loss is per frame, not per second: 0.3 falling by 0.02 lasts about 15 frames, so a
        // higher frame rate gives a shorter shake.
        ShakeIntensity -= ShakeDecay;
    } else if (Shaking) {
        Invoke("scoreDeductionoff", 1.0f);
        // Clearing the flag keeps later frames from scheduling the reset again.
        Shaking = false;
    }
}

void CameraShake::scoreDeductionoff() {
    if (engine::GameObject* msg = scoreDeduction.get()) {
        if (messageHome_) msg->transform().setLocalPosition(messageStart_);
        msg->setActive(false);
    }
    messageHome_ = false;
    checking = false;
}

KICKSTAND_COMPONENT(CameraShake) {
    c.field("Shaking", &CameraShake::Shaking)
        .field("ShakeDecay", &CameraShake::ShakeDecay)
        .field("ShakeIntensity", &CameraShake::ShakeIntensity)
        .field("OriginalPos", &CameraShake::OriginalPos)
        // Four components as stored, x, y, z, w (a shaken rotation need not be normalised).
        .property<std::vector<float>>(
            "OriginalRot",
            [](const CameraShake& s) {
                return std::vector<float>{s.OriginalRot.x, s.OriginalRot.y, s.OriginalRot.z, s.OriginalRot.w};
            },
            [](CameraShake& s, std::vector<float> v) {
                // A list of any other length is ignored and the rotation stays as it was.
                if (v.size() == 4) s.OriginalRot = engine::Quaternion(v[0], v[1], v[2], v[3]);
            })
        .field("scoreDeduction", &CameraShake::scoreDeduction)
        .field("checking", &CameraShake::checking)
        .op("DoShake", &CameraShake::DoShake)
        .op("scoreDeductionoff", &CameraShake::scoreDeductionoff);
}
