/*
 * Holds shared ownership of templates by name; load hands out a raw pointer, valid only while some
 * owner keeps the template.
 */
#include "platform/engine/resource_store.h"

#include "platform/engine/game_object.h"

namespace engine {

void ResourceStore::add(const std::string& name, std::shared_ptr<GameObject> templ) { templates_[name] = std::move(templ); }

GameObject* ResourceStore::load(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

}  // namespace engine
