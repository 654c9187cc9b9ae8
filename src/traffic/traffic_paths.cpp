#include "traffic/traffic_paths.h"

#include "platform/engine/game_object.h"

using CarsCodec = engine::FieldCodec<std::vector<engine::Ref<engine::GameObject>>>;
using ObjectCodec = engine::FieldCodec<engine::Ref<engine::GameObject>>;

engine::FieldError engine::FieldCodec<TrafficPaths>::read(const nlohmann::json& j, TrafficPaths& v,
                                                          LoadContext& ctx) {
    if (!j.is_object()) return "expected a traffic path {TrafficCars, PathStartPos, Delay}, found " + jsonTypeName(j);
    for (const auto& [key, value] : j.items()) {
        FieldError e;
        if (key == "TrafficCars")
            e = CarsCodec::read(value, v.TrafficCars, ctx);
        else if (key == "PathStartPos")
            e = ObjectCodec::read(value, v.PathStartPos, ctx);
        else if (key == "Delay")
            e = FieldCodec<float>::read(value, v.Delay, ctx);
        else
            e = "unknown key \"" + key + "\" (a traffic path has TrafficCars, PathStartPos, Delay)";
        if (e) return key + ": " + *e;
    }
    return std::nullopt;
}

nlohmann::json engine::FieldCodec<TrafficPaths>::write(const TrafficPaths& v) {
    return {{"TrafficCars", CarsCodec::write(v.TrafficCars)},
            {"PathStartPos", ObjectCodec::write(v.PathStartPos)},
            {"Delay", v.Delay}};
}

void engine::FieldCodec<TrafficPaths>::remap(TrafficPaths& v, const RemapTable& m) {
    CarsCodec::remap(v.TrafficCars, m);
    ObjectCodec::remap(v.PathStartPos, m);
}
