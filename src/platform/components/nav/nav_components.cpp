/*
 * Registers the navigation agent class and the two handlers of the "navigation" scene section.
 * checkNavigation() validates the section and returns a normalised copy in which the layer list
 * has become one bit mask; applyNavigation() reads such a copy into settings and hands them to the
 * engine's NavWorld. The second does no checks of its own, so it needs the output of the first,
 * not the raw section.
 */
#include "platform/components/nav/nav_components.h"

#include <map>
#include <variant>

#include "platform/components/nav/nav_world.h"
#include "platform/components/physics/physics_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_loader.h"

KICKSTAND_DECLARE_COMPONENT(NavMeshAgent);

// ---- the scene files' "navigation" section ----
//   "navigation": {"cellSize": 0.4, "agentRadius": 1.2, "layers": ["Road"], "avoidance": 1, ...}
// Its presence gives the scene a navigation mesh; every key is optional.

namespace {

using engine::Json;
using Failure = engine::SceneSection::Failure;

// The name is the JSON key itself. A new number needs an entry in the table below and a matching
// read in applyNavigation().
struct NumberKey {
    const char* name;
    double min, max;
    bool minOpen;  // the value must be above min, not just at least min
};

// Sizes and limits of the bake and the crowd; a value outside its range fails the load.
constexpr NumberKey kNumbers[] = {
    {"cellSize", 0.05, 10, false},       {"cellHeight", 0.01, 5, false},   {"agentRadius", 0, 10, false},
    {"agentHeight", 0.1, 20, false},     {"maxClimb", 0, 10, false},       {"maxSlope", 0, 89, false},
    {"minRegionSize", 0, 1000, false},   {"maxEdgeLength", 0, 1000, false}, {"detailSampleDistance", 0, 100, false},
    {"maxAgents", 1, 1000, false},       {"avoidance", 0, 3, false},       {"avoidanceRange", 0, 100000, false},
};

// Stops at the first problem. The first part of a Failure is the path inside the section, such as
// /layers/2 for the third layer, and is empty when the section as a whole is wrong. Keys that are
// absent stay absent in the result.
engine::Result<Json, Failure> checkNavigation(const Json& v, const std::map<std::string, int>& layers) {
    if (!v.is_object()) return engine::fail(Failure{"", "expected an object of navigation settings"});
    Json out = Json::object();
    for (auto& [key, value] : v.items()) {
        if (key == "comment") continue;
        const NumberKey* number = nullptr;
        for (const NumberKey& k : kNumbers)
            if (key == k.name) number = &k;
        if (number) {
            // The type test has to come first, because get<double>() on a string or an object
            // would throw.
            if (!engine::isFloatNumber(value) || value.get<double>() < number->min || value.get<double>() > number->max)
                return engine::fail(Failure{"/" + key, "expected a number from " +
                                                           engine::numberText(number->min) + " to " +
                                                           engine::numberText(number->max)});
            // Both are read as int later; without this test an avoidance of 2.5 would pass the
            // range check and be cut to 2.
            if ((key == "maxAgents" || key == "avoidance") && !value.is_number_integer())
                return engine::fail(Failure{"/" + key, "expected a whole number"});
            out[key] = value;
        } else if (key == "file") {
            // Only the form is checked here, not whether such a file exists.
            if (!value.is_string() || value.get<std::string>().empty())
                return engine::fail(Failure{"/file", "expected the name of a baked navigation mesh file"});
            out[key] = value;
        } else if (key == "layers") {
            if (!value.is_array()) return engine::fail(Failure{"/layers", "expected a list of layers"});
            // An empty list still writes a mask of 0 and so replaces the default, while a missing
            // key keeps it.
            uint32_t mask = 0;
            for (size_t i = 0; i < value.size(); ++i) {
                const Json& l = value[i];
                // Stays -1 unless the entry resolves to a layer, by number or by name.
                int layer = -1;
                // The limit of 32 keeps the shift below inside the mask. A number is taken as it
                // is, without needing a name in the layer table.
                if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() < 32)
                    layer = static_cast<int>(l.get<int64_t>());
                else if (l.is_string())
                    if (auto it = layers.find(l.get<std::string>()); it != layers.end()) layer = it->second;
                if (layer < 0)
                    return engine::fail(Failure{"/layers/" + std::to_string(i),
                                                "layer " + l.dump() + " is not a known layer"});
                // A layer listed twice sets the same bit again. Layers 3 and 5 give 8 + 32 = 40.
                mask |= 1u << layer;
            }
            out["layers"] = mask;
        } else {
            // Failing here keeps a misspelt key from being dropped silently. The key list in the
            // message is written by hand, so it has to be extended along with the accepted keys.
            return engine::fail(Failure{
                "/" + key, "unknown key \"" + key +
                               "\" (navigation has cellSize, cellHeight, agentRadius, agentHeight, maxClimb, "
                               "maxSlope, minRegionSize, maxEdgeLength, detailSampleDistance, layers, file, "
                               "maxAgents, avoidance, avoidanceRange)"});
        }
    }
    return out;
}

void applyNavigation(engine::Engine& e, const Json& v) {
    engine::NavSceneSettings s;
    // Leaves the target untouched when the key is absent, so the settings struct's own default
    // holds.
    auto num = [&](const char* key, float& to) {
        if (v.contains(key)) to = v[key].get<float>();
    };
    num("cellSize", s.bake.cellSize);
    num("cellHeight", s.bake.cellHeight);
    num("agentRadius", s.bake.agentRadius);
    num("agentHeight", s.bake.agentHeight);
    num("maxClimb", s.bake.maxClimb);
    num("maxSlope", s.bake.maxSlope);
    num("minRegionSize", s.bake.minRegionSize);
    num("maxEdgeLength", s.bake.maxEdgeLength);
    num("detailSampleDistance", s.bake.detailSampleDistance);
    num("avoidanceRange", s.avoidanceRange);
    if (v.contains("maxAgents")) s.maxAgents = v["maxAgents"].get<int>();
    if (v.contains("avoidance")) s.avoidance = v["avoidance"].get<int>();
    // A number by now: checkNavigation() has replaced the list of layers with its mask.
    if (v.contains("layers")) s.layers = v["layers"].get<uint32_t>();
    if (v.contains("file")) s.file = v["file"].get<std::string>();
    engine::NavWorld::of(e).configure(s, engine::SceneLoader::committingFile());
}

}  // namespace

namespace engine {

// The section is added on SceneLoader itself rather than through `registry`, so the handlers do
// not belong to the registry passed in.
void registerNavComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, NavMeshAgent);
    // Replacing the same entry again is harmless, so the list may run more than once.
    SceneLoader::addSection("navigation", {&checkNavigation, &applyNavigation});
}

}  // namespace engine
