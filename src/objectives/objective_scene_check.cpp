/*
 * Walks a parsed scene file depth first and collects broken rules as text, without creating any
 * scene objects. check starts checkObject on each root, templates before objects; checkObject
 * recurses through the children and hands chain components to checkChain, which follows the
 * parkingSpot path with resolve. They share one Walker, whose problems list grows in visiting
 * order, while the JSON pointers are built up on the way down.
 */
#include "objectives/objective_scene_check.h"

#include <algorithm>
#include <functional>

namespace {

using Json = nlohmann::json;

// Class names are compared as exact strings with no idea of inheritance, so a new collider class
// must be added here before the checks accept it. Plain Collider counts as a box as well.
const std::vector<std::string> kColliders = {"Collider",      "BoxCollider",        "SphereCollider",
                                             "CapsuleCollider", "CylinderCollider", "ConvexHullCollider",
                                             "MeshCollider"};
const std::vector<std::string> kBoxColliders = {"Collider", "BoxCollider"};

struct Walker {
    // Held by reference: the pointers returned by the helpers below point into this document,
    // which must outlive the walker and stay unchanged.
    const Json& doc;
    std::string file;
    std::vector<std::string> problems;

    void report(const std::string& pointer, const std::string& text) { problems.push_back(file + ": " + pointer + ": " + text); }

    // Null stands for both a missing entry and one that is not an array, so callers need a single
    // test.
    static const Json* components(const Json& object) {
        auto it = object.find("components");
        return it != object.end() && it->is_array() ? &*it : nullptr;
    }
    static const Json* children(const Json& object) {
        auto it = object.find("children");
        return it != object.end() && it->is_array() ? &*it : nullptr;
    }
    static bool hasClass(const Json& object, const std::vector<std::string>& classes) {
        const Json* comps = components(object);
        if (!comps) return false;
        for (const Json& c : *comps)
            if (c.is_object() && c.contains("class") && c["class"].is_string() &&
                std::find(classes.begin(), classes.end(), c["class"].get<std::string>()) != classes.end())
                return true;
        return false;
    }
    // The object at a scene path ("/Root/Child" or "@Template/Child") with its JSON pointer; null if none.
    const Json* resolve(const std::string& path, std::string& pointer) const {
        if (path.empty()) return nullptr;
        const bool isTemplate = path[0] == '@';
        const std::string key = isTemplate ? "templates" : "objects";
        // Both "/Root/Child" and "Root/Child" become "Root/Child"; a leading '@' is dropped too,
        // having already chosen the templates.
        std::string rest = path.substr(path[0] == '/' || isTemplate ? 1 : 0);
        // Anything from the first colon on is cut, so "Root/Goal:Part" resolves to the object
        // Root/Goal.
        if (auto colon = rest.find(':'); colon != std::string::npos) rest = rest.substr(0, colon);
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) return nullptr;
        const Json* level = &*it;
        std::string base = "/" + key;
        const Json* found = nullptr;
        size_t start = 0;
        // With <= the empty name after a trailing slash is still looked up; with < the path
        // "Root/" would end the loop and pass for Root.
        while (start <= rest.size()) {
            const size_t slash = rest.find('/', start);
            const std::string name = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            found = nullptr;
            if (!level) return nullptr;
            for (size_t i = 0; i < level->size(); ++i) {
                const Json& o = (*level)[i];
                if (o.is_object() && o.value("name", std::string()) == name) {
                    // Among siblings of the same name the first one wins.
                    found = &o;
                    // Written at each level that matches, so after a null result it may hold an
                    // ancestor's place and must not be used.
                    pointer = base + "/" + std::to_string(i);
                    break;
                }
            }
            if (!found) return nullptr;
            if (slash == std::string::npos) break;
            // Null for an object without children; the test at the top of the next round then ends
            // the search.
            level = children(*found);
            base = pointer + "/children";
            start = slash + 1;
        }
        return found;
    }

    void checkChain(const Json& object, const std::string& ptr, const Json& comp, const std::string& compPtr) {
        const Json* kids = children(object);
        if (!kids || kids->empty()) {
            report(ptr, "a checkpoint chain needs its checkpoints and the destination as children");
        } else if (!hasClass(kids->back(), {"FinalDestination"})) {
            report(ptr + "/children/" + std::to_string(kids->size() - 1),
                   "the last child of a checkpoint chain must be the destination (an object with FinalDestination)");
        }
        auto spot = comp.find("parkingSpot");
        // The order matters: element 0 is read only after the array is known to have one.
        if (spot == comp.end() || !spot->is_array() || spot->empty() || !(*spot)[0].is_string()) {
            report(compPtr + "/parkingSpot", "parkingSpot is empty: element 0 must name the destination");
            return;
        }
        std::string targetPtr;
        const Json* target = resolve((*spot)[0].get<std::string>(), targetPtr);
        if (!target) return;  // a dangling path is the loader's error
        // Reported at the destination's own place, since that is the object lacking the collider,
        // and not at the chain.
        if (!hasClass(*target, kBoxColliders))
            report(targetPtr, "the destination in parkingSpot needs a box collider for the chain to open and close");
    }

    void checkObject(const Json& object, const std::string& ptr) {
        if (!object.is_object()) return;
        if (const Json* comps = components(object)) {
            for (size_t k = 0; k < comps->size(); ++k) {
                const Json& c = (*comps)[k];
                if (!c.is_object() || !c.contains("class") || !c["class"].is_string()) continue;
                const std::string cls = c["class"].get<std::string>();
                // For example "/objects/2/components/0" for the first component of the third root
                // object.
                const std::string compPtr = ptr + "/components/" + std::to_string(k);
                if (cls == "Checkpoints" || cls == "Checkpoints1") checkChain(object, ptr, c, compPtr);
                if (cls == "enterCheckpoint" || cls == "enterCheckpoint1") {
                    const Json* kids = children(object);
                    // A missing children array counts as zero. Two children are reported, while
                    // more than three are accepted.
                    const size_t n = kids ? kids->size() : 0;
                    if (n < 3)
                        report(ptr, "a checkpoint needs three children (its visible parts), it has " + std::to_string(n));
                    if (!hasClass(object, kColliders)) report(ptr, "a checkpoint needs a trigger collider");
                }
                // Any collider kind will do here; the box is demanded only by checkChain, for a
                // destination that a chain names.
                if (cls == "FinalDestination" && !hasClass(object, kColliders))
                    report(ptr, "a destination needs a trigger collider");
            }
        }
        // The recursion runs whether or not the object has components, so plain grouping objects
        // do not hide what is below them.
        if (const Json* kids = children(object))
            for (size_t i = 0; i < kids->size(); ++i) checkObject((*kids)[i], ptr + "/children/" + std::to_string(i));
    }
};

}  // namespace

std::vector<std::string> ObjectiveSceneCheck::check(const nlohmann::json& doc, const std::string& file) {
    Walker w{doc, file, {}};
    if (!doc.is_object()) return {};
    for (const char* key : {"templates", "objects"}) {
        auto it = doc.find(key);
        // A scene may lack either list; that is passed over and not reported.
        if (it == doc.end() || !it->is_array()) continue;
        for (size_t i = 0; i < it->size(); ++i) w.checkObject((*it)[i], std::string("/") + key + "/" + std::to_string(i));
    }
    return w.problems;
}
