#pragma once
// Templates by name: the objects a scene lists under "templates", and any a test adds.

#include <map>
#include <memory>
#include <string>

namespace engine {

class GameObject;

class ResourceStore {
public:
    /// Adds or replaces the template called `name`.
    void add(const std::string& name, std::shared_ptr<GameObject> templ);
    /// The template called `name`, or nullptr.
    GameObject* load(const std::string& name) const;
    void clear() { templates_.clear(); }

private:
    std::map<std::string, std::shared_ptr<GameObject>> templates_;
};

}  // namespace engine
