/*
 * Turns the seconds left into the readout and time score, spawns the chosen vehicle, starts the
 * gameplay track and maps panel buttons to scene numbers. Spawning fills the references that the
 * derived controllers use afterwards, and each scene choice ends in the derived class's own
 * startLoading.
 */
#include "level/level_controller_base.h"

#include <cmath>
#include <cstdio>

#include "core/pref_keys.h"
#include "core/saturating.h"
#include "platform/components/audio/audio_source.h"
#include "platform/components/kits/car_light_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

std::string LevelControllerBase::formatTime(int minutes, int seconds) {
    // "{0:00}:{1:00}": at least two digits each, a minus sign ahead of the digits.
    auto twoDigits = [](int v) {
        char buf[16];
        // Widened before the sign is flipped, because the lowest int has no positive counterpart
        // in int.
        const long long magnitude = v < 0 ? -static_cast<long long>(v) : v;
        std::snprintf(buf, sizeof buf, "%s%02lld", v < 0 ? "-" : "", magnitude);
        return std::string(buf);
    };
    return twoDigits(minutes) + ":" + twoDigits(seconds);
}

engine::GameObject* LevelControllerBase::spawnVehicle(int index) {
    NEED_INDEX(truckArray, index, nullptr);
    const engine::Ref<engine::GameObject>& chosen = truckArray[static_cast<size_t>(index)];
    if (!chosen) {
        engine::guard::skipped(*this, __func__, engine::guard::element("truckArray", index));
        return nullptr;
    }
    NEED_OPTIONAL(instPoint, nullptr);
    engine::GameObject* vehicle =
        engine().instantiate(chosen.get(), instPoint->transform().position(), instPoint->transform().rotation());
    if (!vehicle) return nullptr;
    // Both references are replaced only once the copy exists, so a failed spawn leaves the earlier
    // ones in place.
    playerRef = vehicle;
    playerLights = vehicle->getComponentInChildren<CarLightController>(true);
    return vehicle;
}

int LevelControllerBase::sceneIndex() const { return gameObject().sceneIndex(); }

// For 125.5 seconds this gives mins 2, secs 5, levelTime "02:05" and gameScore 1255. std::fmod
// keeps the sign of its input, which is why a clock below zero shows negative seconds.
void LevelControllerBase::readClock(float secondsLeft) {
    mins = saturating::wholeInt32(secondsLeft / 60.0f);
    secs = saturating::wholeInt32(std::fmod(secondsLeft, 60.0f));
    levelTime = formatTime(mins, secs);
    gameScore = std::floor(secondsLeft * 10.0f);
}

void LevelControllerBase::PlayMusic() {
    if (prefs().getInt(keys::kMusic) != ON) return;
    engine::AudioSource* music = bgMusic.get();
    if (!music) return;
    music->Stop();  // a new clip ends what was playing
    music->clip = tempClip;
    music->Play();
    music->loop = true;
}

// The next level is simply the following scene number, so the order of the scenes in the build is
// the order of play.
void LevelControllerBase::levelClearMenu(int action) {
    switch (action) {
    case 0: startLoading(keys::kMenuScene); break;
    case 1: startLoading(sceneIndex()); break;
    case 2: startLoading(sceneIndex() + 1); break;
    default: break;
    }
}

void LevelControllerBase::gameOverMenu(int action) {
    switch (action) {
    case 0: startLoading(keys::kMenuScene); break;
    case 1: startLoading(sceneIndex()); break;
    default: break;
    }
}
