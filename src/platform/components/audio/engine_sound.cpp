/*
 * Turns engine speed into a pitch and starts or stops a source's loop to match.
 */
#include "platform/components/audio/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/components/audio/audio_source.h"

namespace engine {

// 3000 rpm gives 0.75 + 0.75 = 1.5. NaN is caught first because std::clamp would let it through.
float EngineSound::pitchFor(float rpm) {
    if (!std::isfinite(rpm)) return 1.0f;
    return std::clamp(0.75f + rpm / 4000.0f, 0.5f, 2.5f);
}

void EngineSound::follow(AudioSource* source, bool running, float rpm) {
    if (!source || !source->clip) return;
    if (!running) {
        if (source->isPlaying()) source->Stop();
        return;
    }
    // Set before Play, which hands the pitch to the mixer.
    source->pitch = pitchFor(rpm);
    if (!source->isPlaying()) source->Play();
}

}  // namespace engine
