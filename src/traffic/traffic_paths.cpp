/*
 * Converts a traffic path to and from its JSON form, handing the two reference fields to the
 * engine's codecs for those types. The key names in read and write must stay the same, or a
 * written path would be refused when read back.
 */
#include "traffic/traffic_paths.h"

#include "platform/engine/game_object.h"

using CarsCodec = engine::FieldCodec<std::vector<engine::Ref<engine::GameObject>>>;
using ObjectCodec = engine::FieldCodec<engine::Ref<engine::GameObject>>;

engine::Status engine::FieldCodec<TrafficPaths>::read(const nlohmann::json& j, TrafficPaths& v,
                                                      LoadContext& ctx) {
    if (!j.is_object())
        return fail("expected a traffic path {TrafficCars, PathStartPos, Delay}, found " + jsonTypeName(j));
    // Walks the keys that are present, so an absent one leaves its field in v as it was.
    for (const auto& [key, value] : j.items()) {
        Status s;
        if (key == "TrafficCars")
            s = CarsCodec::read(value, v.TrafficCars, ctx);
        else if (key == "PathStartPos")
            s = ObjectCodec::read(value, v.PathStartPos, ctx);
        else if (key == "Delay")
            s = FieldCodec<float>::read(value, v.Delay, ctx);
        else
            s = fail("unknown key \"" + key + "\" (a traffic path has TrafficCars, PathStartPos, Delay)");
        // Stops at the first bad key and puts its name before the message; fields read earlier
        // keep their new values.
        if (!s) return fail(key + ": " + s.error());
    }
    return {};
}

nlohmann::json engine::FieldCodec<TrafficPaths>::write(const TrafficPaths& v) {
    return {{"TrafficCars", CarsCodec::write(v.TrafficCars)},
            {"PathStartPos", ObjectCodec::write(v.PathStartPos)},
            {"Delay", v.Delay}};
}

void engine::FieldCodec<TrafficPaths>::remap(TrafficPaths& v, const RemapTable& m) {
    // Only the references go through the table; Delay holds none.
    CarsCodec::remap(v.TrafficCars, m);
    ObjectCodec::remap(v.PathStartPos, m);
}
