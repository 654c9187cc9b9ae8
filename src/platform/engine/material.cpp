/*
 * Resolves material names to shared objects and reads named float values. Scene fields go through
 * get, so two fields of one engine that give the same name hold the same object and see each
 * other's changes. The float getters use find, so reading an unset key adds no entry.
 */
#include "platform/engine/material.h"

#include "platform/engine/engine.h"
#include "platform/engine/material_store.h"

namespace engine {

float Material::getFloat(const std::string& key) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? 0.0f : it->second;
}

Status FieldCodec<MaterialRef>::read(const nlohmann::json& j, MaterialRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return {};
    }
    if (!j.is_string()) return fail("expected a material name, found " + jsonTypeName(j));
    v = ctx.engine().materials().get(j.get<std::string>());
    return {};
}

MaterialRef MaterialStore::get(const std::string& name) {
    // A new name leaves a null pointer in the map, which the next line fills.
    auto& m = materials_[name];
    if (!m) m = std::make_shared<Material>(name);
    return m;
}

float MaterialStore::getGlobalFloat(const std::string& key) const {
    auto it = globals_.find(key);
    return it == globals_.end() ? 0.0f : it->second;
}

MaterialRef MaterialStore::find(const std::string& name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

}  // namespace engine
