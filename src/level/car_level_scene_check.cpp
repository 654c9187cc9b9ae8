/*
 * Walks a parsed scene file with an explicit stack, finds the BackupGameControllerScript
 * components and tests what their fields point to. check() reads a controller's fields as raw
 * JSON, resolves the string references within the same document and puts the objects found through
 * hasClass and child. Entries of the wrong shape are mostly passed over, and the document is only
 * read, never changed.
 */
#include "level/car_level_scene_check.h"

#include "core/scene_json_path.h"

#include "level/backup_game_controller_script.h"

namespace {

using Json = nlohmann::json;

// Compares the class string exactly, so a derived class under another name does not count. An
// object without a components array has no classes.
bool hasClass(const Json& object, const char* cls) {
    auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return false;
    for (const Json& c : *it)
        if (c.is_object() && c.value("class", std::string()) == cls) return true;
    return false;
}

using scene_json::descend;
using scene_json::resolve;

// The path is relative to the object and may go down several levels, as
// "Cargo_Box/TrailerShadowPoint" does. Null means that the path leads nowhere or that there are no
// children at all.
const Json* child(const Json& object, const std::string& rest) {
    auto kids = object.find("children");
    return kids == object.end() ? nullptr : descend(&*kids, rest);
}

}  // namespace

std::vector<std::string> CarLevelSceneCheck::check(const Json& doc, const std::string& file) {
    std::vector<std::string> problems;
    auto report = [&](const std::string& pointer, const std::string& text) { problems.push_back(file + ": " + pointer + ": " + text); };
    auto objects = doc.find("objects");
    // A document without an objects array gives an empty list, the same answer as a scene with no
    // problems.
    if (objects == doc.end() || !objects->is_array()) return problems;

    // Controllers sit on root objects in every level we ship; deeper ones are found the same way.
    std::vector<std::pair<const Json*, std::string>> stack;
    // The stack holds pointers into doc, which stay valid because doc is const here. The last
    // entry is taken first, so with two roots the problems of /objects/1 come before those of
    // /objects/0.
    for (size_t i = 0; i < objects->size(); ++i) stack.push_back({&(*objects)[i], "/objects/" + std::to_string(i)});
    while (!stack.empty()) {
        // This copies the pair; a reference would dangle after the pop_back below.
        auto [object, ptr] = stack.back();
        stack.pop_back();
        if (!object->is_object()) continue;
        // Children are pushed before the components are looked at, so an object that has no
        // components still gets its subtree searched.
        if (auto kids = object->find("children"); kids != object->end() && kids->is_array())
            for (size_t i = 0; i < kids->size(); ++i) stack.push_back({&(*kids)[i], ptr + "/children/" + std::to_string(i)});
        auto comps = object->find("components");
        if (comps == object->end() || !comps->is_array()) continue;
        for (size_t ci = 0; ci < comps->size(); ++ci) {
            const Json& gc = (*comps)[ci];
            if (!gc.is_object() || gc.value("class", std::string()) != "BackupGameControllerScript") continue;
            const std::string at = ptr + "/components/" + std::to_string(ci);

            const Json controls = gc.value("controls", Json::array());
            // A missing index reads as 0, the field's own default. With controls missing too, the
            // report says that index 0 is outside 0 entries.
            const int engineButton = gc.value("engineButton", 0);
            if (engineButton < 0 || engineButton >= static_cast<int>(controls.size())) {
                report(at + "/engineButton", "index " + std::to_string(engineButton) + " is outside controls (" +
                                                 std::to_string(controls.size()) + " entries)");
            } else if (controls[engineButton].is_string()) {
                const Json* button = resolve(doc, controls[engineButton].get<std::string>());
                if (button && button->value("name", std::string()) != BackupGameControllerScript::kEngineButtonName)
                    report(at + "/controls/" + std::to_string(engineButton),
                           "the engine button must be named \"Engine ON/OFF\" (resuming hides it by that name)");
            }
            // An index past the end, an entry that is not a string and a reference that resolves
            // to nothing all become null and share one report.
            for (int i = 0; i < 5; ++i) {
                const Json* c = i < static_cast<int>(controls.size()) && controls[i].is_string()
                                    ? resolve(doc, controls[i].get<std::string>())
                                    : nullptr;
                // The pointer must name something that exists: with 3 controls, index 2 is
                // reported at /controls/2 but index 3 at /controls.
                if (!c || !hasClass(*c, "CarTouchControl"))
                    report(at + "/controls" + (i < static_cast<int>(controls.size()) ? "/" + std::to_string(i) : ""),
                           "controls " + std::to_string(i) +
                               " must be a CarTouchControl (throttle, brake, right, left, handbrake come first)");
            }

            const bool trailer = gc.value("isTrailer", false);
            const Json trucks = gc.value("truckArray", Json::array());
            for (size_t t = 0; t < trucks.size(); ++t) {
                if (!trucks[t].is_string()) continue;
                const Json* vehicle = resolve(doc, trucks[t].get<std::string>());
                if (!vehicle) continue;  // the loader reports references to nothing
                const std::string where = at + "/truckArray/" + std::to_string(t);
                if (!child(*vehicle, "ShadowFollowPoint")) report(where, "the vehicle has no child \"ShadowFollowPoint\"");
                if (trailer && !child(*vehicle, "Cargo_Box/TrailerShadowPoint"))
                    report(where, "a trailer level's vehicle needs \"Cargo_Box/TrailerShadowPoint\"");
                if (!hasClass(*vehicle, "CarController")) report(where, "the vehicle has no CarController");
            }
        }
    }
    return problems;
}
