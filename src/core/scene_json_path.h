#pragma once
// Finding an object of a scene file by its reference path ("/Traffic/LoopA" among the objects,
// "@Car/Point" among the templates) in the raw JSON, the way the loader resolves references (names may
// contain '/'). Used by the scene checks that `kickstand validate` runs before anything is loaded.

#include <string>

#include <nlohmann/json.hpp>

namespace scene_json {

/// The element of `list` that takes the whole of `rest`, or whose name and a '/' begin it; null if none.
inline const nlohmann::json* descend(const nlohmann::json* list, const std::string& rest) {
    if (!list || !list->is_array()) return nullptr;
    for (const nlohmann::json& o : *list) {
        if (!o.is_object()) continue;
        const std::string name = o.value("name", std::string());
        if (rest == name) return &o;
        if (rest.size() > name.size() && rest.compare(0, name.size(), name) == 0 && rest[name.size()] == '/') {
            auto kids = o.find("children");
            if (kids != o.end())
                if (const nlohmann::json* found = descend(&*kids, rest.substr(name.size() + 1))) return found;
        }
    }
    return nullptr;
}

/// The object `path` names in the document; null when there is none or the path is not a reference.
inline const nlohmann::json* resolve(const nlohmann::json& doc, const std::string& path) {
    if (path.empty() || (path[0] != '/' && path[0] != '@')) return nullptr;
    auto list = doc.find(path[0] == '@' ? "templates" : "objects");
    return list == doc.end() ? nullptr : descend(&*list, path.substr(1));
}

}  // namespace scene_json
