/*
 * Walks every object under "objects" and "templates" with an explicit stack, carrying each
 * object's JSON pointer along, and looks for SampleNavigation components. For each one it resolves
 * pointsParent, counts the children and compares startingPoint with that count. The stack holds
 * pointers into the document, which is const and so stays put during the walk.
 */
#include "traffic/traffic_scene_check.h"

#include "core/scene_json_path.h"

#include <utility>

namespace {

using Json = nlohmann::json;

using scene_json::resolve;

}  // namespace

std::vector<std::string> TrafficSceneCheck::check(const Json& doc, const std::string& file) {
    std::vector<std::string> problems;
    std::vector<std::pair<const Json*, std::string>> stack;
    for (const char* key : {"objects", "templates"}) {
        auto list = doc.find(key);
        if (list == doc.end() || !list->is_array()) continue;
        // Pushed last to first, so that objects are popped, and problems listed, in file order;
        // the children below are pushed the same way.
        for (size_t i = list->size(); i-- > 0;)
            stack.push_back({&(*list)[i], std::string("/") + key + "/" + std::to_string(i)});
    }
    while (!stack.empty()) {
        // Copies the entry, because pop_back destroys the original.
        auto [object, ptr] = stack.back();
        stack.pop_back();
        if (!object->is_object()) continue;
        if (auto comps = object->find("components"); comps != object->end() && comps->is_array())
            for (size_t c = 0; c < comps->size(); ++c) {
                const Json& comp = (*comps)[c];
                if (!comp.is_object() || comp.value("class", std::string()) != "SampleNavigation") continue;
                const std::string at = ptr + "/components/" + std::to_string(c);
                auto parentRef = comp.find("pointsParent");
                if (parentRef == comp.end() || !parentRef->is_string()) {
                    problems.push_back(file + ": " + at + ": SampleNavigation has no pointsParent: it has no waypoints");
                    continue;
                }
                const Json* parent = resolve(doc, parentRef->get<std::string>());
                if (!parent) continue;  // the loader reports a reference to nothing
                auto kids = parent->find("children");
                const size_t count = kids != parent->end() && kids->is_array() ? kids->size() : 0;
                const auto start = comp.find("startingPoint");
                // An absent or non-integer startingPoint counts as 0, which passes the range test
                // below; at run time 0 means the first waypoint.
                const long long first = start != comp.end() && start->is_number_integer() ? start->get<long long>() : 0;
                // startingPoint counts from 1, so with 3 waypoints 3 passes and 4 is reported. The
                // count is cast to signed so that a negative start is not compared as a huge
                // unsigned number.
                if (count == 0)
                    problems.push_back(file + ": " + at + "/pointsParent: " + parentRef->get<std::string>() +
                                       " has no children: the follower has no waypoint to drive to");
                else if (first > static_cast<long long>(count))
                    problems.push_back(file + ": " + at + "/startingPoint: " + std::to_string(first) +
                                       " is past the last of the " + std::to_string(count) + " waypoints of " +
                                       parentRef->get<std::string>());
            }
        if (auto kids = object->find("children"); kids != object->end() && kids->is_array())
            for (size_t k = kids->size(); k-- > 0;) stack.push_back({&(*kids)[k], ptr + "/children/" + std::to_string(k)});
    }
    return problems;
}
