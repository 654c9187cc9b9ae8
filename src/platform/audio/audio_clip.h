#pragma once
// A sound by name. Headless there is no sample data: a clip has a name and a length in seconds.

#include <memory>
#include <string>

#include "platform/engine/field_codec.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string n, float len) : name(std::move(n)), length(len) {}
    std::string name;
    float length;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

/// Clips are named in scene files; the engine's clip of that name is used.
template <>
struct FieldCodec<AudioClipRef> {
    static std::string typeName() { return "clip name"; }
    static FieldError read(const nlohmann::json& j, AudioClipRef& v, LoadContext& ctx);
    static nlohmann::json write(const AudioClipRef& v) { return v ? nlohmann::json(v->name) : nlohmann::json(); }
    static void remap(AudioClipRef&, const RemapTable&) {}
};

}  // namespace engine
