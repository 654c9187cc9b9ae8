/*
 * Turns clip time into a phase and the phase into a local pose, and reads and writes clips as
 * JSON. The player keeps the clock and the base pose and passes both in, so a clip holds no
 * playback state.
 */
#include "platform/components/tween/animation_clip_data.h"

#include <cmath>

#include "platform/engine/transform.h"

namespace engine::tween {

// With length 2 at 2.5 s, cycles is 1.25: a single run gives 1, a loop 0.25, and ping-pong 0.75,
// already on its way back. Without `loop`, `pingPong` has no effect.
float AnimationClipData::phaseAt(double seconds) const {
    // Avoids a division by zero, and the negated test also catches NaN; such a clip shows its end
    // pose.
    if (!(length > 0)) return 1;
    const double cycles = seconds / length;
    if (!loop) return static_cast<float>(cycles >= 1 ? 1 : (cycles < 0 ? 0 : cycles));
    if (!pingPong) return static_cast<float>(cycles - std::floor(cycles));
    const double m = std::fmod(cycles, 2.0);
    return static_cast<float>(m <= 1 ? m : 2 - m);
}

void AnimationClipData::apply(Transform& t, const Vector3& basePosition, const Quaternion& baseRotation,
                              float phase) const {
    t.setLocalPosition(basePosition + move * phase);
    // The angles are scaled before the quaternion is built, so a turn of 360 passes through 90 at
    // phase 0.25 instead of collapsing to no turn.
    t.setLocalRotation(baseRotation * Quaternion::euler(turn * phase));
}

}  // namespace engine::tween

namespace engine {

Status FieldCodec<tween::AnimationClipData>::read(const nlohmann::json& j, tween::AnimationClipData& v,
                                                  LoadContext& ctx) {
    if (!j.is_object()) return fail("expected an animation clip {\"name\", \"length\", ...}, found " + jsonTypeName(j));
    // Filled separately and copied to `v` only on success, so a failed read leaves `v` untouched.
    // Keys that are absent keep the struct's defaults.
    tween::AnimationClipData out;
    for (auto& [key, value] : j.items()) {
        Status s;
        if (key == "name") s = FieldCodec<std::string>::read(value, out.name, ctx);
        else if (key == "length") s = FieldCodec<float>::read(value, out.length, ctx);
        else if (key == "loop") s = FieldCodec<bool>::read(value, out.loop, ctx);
        else if (key == "pingPong") s = FieldCodec<bool>::read(value, out.pingPong, ctx);
        else if (key == "move") s = FieldCodec<Vector3>::read(value, out.move, ctx);
        else if (key == "turn") s = FieldCodec<Vector3>::read(value, out.turn, ctx);
        else return fail("unknown key \"" + key + "\" in an animation clip");
        if (!s) return fail(key + ": " + s.error());
    }
    if (!(out.length > 0)) return fail("length: an animation clip lasts more than 0 s");
    v = out;
    return {};
}

nlohmann::json FieldCodec<tween::AnimationClipData>::write(const tween::AnimationClipData& v) {
    return {{"name", v.name}, {"length", v.length}, {"loop", v.loop}, {"pingPong", v.pingPong},
            {"move", FieldCodec<Vector3>::write(v.move)}, {"turn", FieldCodec<Vector3>::write(v.turn)}};
}

}  // namespace engine
