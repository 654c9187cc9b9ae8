#pragma once
// A keyframe-free animation clip as scene files describe it: over `length` seconds the object moves by
// `move` and turns by `turn` (local Euler degrees) from the pose it had when its player woke, once,
// looping, or back and forth.
//
//   {"name": "UpDownAnim", "length": 1, "loop": true, "pingPong": true, "move": [0, 0.5, 0]}

#include <string>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"

namespace engine {
class Transform;
}

namespace engine::tween {

struct AnimationClipData {
    std::string name;
    float length = 1;      ///< seconds, above 0
    bool loop = false;     ///< start again at the end
    bool pingPong = false; ///< with loop: run back to the start instead of jumping
    Vector3 move{};        ///< local offset at the end of the clip
    Vector3 turn{};        ///< local Euler degrees added at the end of the clip

    /// Share of the clip's motion at `seconds` into it (0..1), as loop and pingPong say.
    float phaseAt(double seconds) const;
    /// Sets `t`'s local pose: the base pose plus `phase` of the clip's motion.
    void apply(Transform& t, const Vector3& basePosition, const Quaternion& baseRotation, float phase) const;
    /// The clip has run its course (never for a looping clip).
    bool endedAt(double seconds) const { return !loop && seconds >= length; }
};

}  // namespace engine::tween

namespace engine {
template <>
struct FieldCodec<tween::AnimationClipData> {
    static std::string typeName() { return "animation clip"; }
    static Status read(const nlohmann::json& j, tween::AnimationClipData& v, LoadContext& ctx);
    static nlohmann::json write(const tween::AnimationClipData& v);
    static void remap(tween::AnimationClipData&, const RemapTable&) {}
};
}  // namespace engine
