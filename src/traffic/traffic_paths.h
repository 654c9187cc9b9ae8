#pragma once
// One path of a level's traffic: the vehicles released on it, where they appear and how far apart.

#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
}

struct TrafficPaths {
    std::vector<engine::Ref<engine::GameObject>> TrafficCars;  ///< copied whole, in order
    engine::Ref<engine::GameObject> PathStartPos;              ///< world position and rotation of each copy
    float Delay = 0;                                           ///< seconds after each vehicle
};

/// Scene form: {"TrafficCars": [paths], "PathStartPos": path, "Delay": seconds}; each key optional.
template <>
struct engine::FieldCodec<TrafficPaths> {
    static std::string typeName() { return "traffic path"; }
    static Status read(const nlohmann::json& j, TrafficPaths& v, LoadContext& ctx);
    static nlohmann::json write(const TrafficPaths& v);
    static void remap(TrafficPaths& v, const RemapTable& m);
};
