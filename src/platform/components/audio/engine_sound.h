#pragma once
// A vehicle's engine loop: the vehicle's own audio source plays its clip (looping) while the engine
// runs, its pitch following the engine speed. The vehicle kits call follow() as their readings change.

namespace engine {

class AudioSource;

class EngineSound {
public:
    /// Pitch of the engine loop at `rpm`: 1 at 1000 rpm (idle), rising by 0.25 per 1000 rpm, within
    /// 0.5..2.5.
    static float pitchFor(float rpm);
    /// With `running`, sets the pitch of `source` and starts it when it is not playing; without, stops
    /// it. A source without a clip (its clip lent out for a jump sound) or none at all is left alone.
    static void follow(AudioSource* source, bool running, float rpm);
};

}  // namespace engine
