/*
 * Checks button bindings as a scene is read, runs them when a press or event calls for it, and
 * writes them back to JSON. Reading checks the shape of the JSON at once and hands the target
 * lookup to the load context as a callback, which fills in the component, class, operation and
 * typed argument and then sets `resolved`. Running takes the short path through those stored
 * values, or goes by name when `resolved` is still false.
 */
#include "platform/components/ui/button_binding.h"

#include "platform/engine/engine.h"

namespace engine {

namespace {

// The first component of `info`'s class on `go`, as a binding names it.
Component* firstOfClass(const GameObject& go, const ClassInfo* info) {
    for (auto& comp : go.components())
        if (comp->classInfo() == info && !comp->isDestroyed()) return comp.get();
    return nullptr;
}

}  // namespace

// False means the target object is gone; a missing component still gives true, so the caller does
// not report it as a lost target.
bool ButtonBinding::run(Engine& engine) const {
    GameObject* go = target.get();
    if (!go) return false;
    if (!resolved) {  // made in code: by name, as callOperation does
        if (className.empty()) {
            go->setActive(arg.is_boolean() && arg.get<bool>());
            return true;
        }
        // The loop stops at the first live match, so with two components of the class on the
        // object one receives the call.
        for (auto& comp : go->components())
            if (!comp->isDestroyed() && detail::classNameOf(*comp) == className) {
                engine.callOperation(*comp, call, arg);
                break;
            }
        return true;
    }
    // A resolved binding without an operation is SetActive, and the resolver has stored a bool in
    // `value`, so std::get cannot throw here.
    if (!op) {
        go->setActive(std::get<bool>(value));
        return true;
    }
    Component* comp = component.get();
    // The resolved component went away (or the binding was copied without it): the next one of the class.
    if (!comp || &comp->gameObject() != go) comp = firstOfClass(*go, classInfo);
    if (comp) engine.runOperation(*comp, *op, value);
    return true;
}

Status FieldCodec<ButtonBinding>::read(const nlohmann::json& j, ButtonBinding& v, LoadContext& ctx) {
    if (!j.is_object())
        return fail("expected a binding {\"target\", \"call\", \"arg\"}, found " + jsonTypeName(j));
    for (auto& [k, _] : j.items())
        if (k != "target" && k != "call" && k != "arg")
            return fail("unknown key \"" + k + "\" in a button binding");
    if (!j.contains("target") || !j["target"].is_string())
        return fail("a button binding needs a \"target\" path");
    if (!j.contains("call") || !j["call"].is_string()) return fail("a button binding needs a \"call\" name");
    auto [path, cls] = detail::splitComponentPath(j["target"].get<std::string>());
    v = ButtonBinding{};
    v.targetPath = j["target"].get<std::string>();
    v.className = cls;
    v.call = j["call"].get<std::string>();
    v.arg = j.contains("arg") ? j["arg"] : nlohmann::json();
    // The callback writes through a reference to `v`, so the binding must stay at the same address
    // until it has run. A list being read must not reallocate in between.
    ctx.resolveObject(path, [&v, path = path](GameObject* go) -> Status {
        v.target = Ref<GameObject>(go);
        if (v.className.empty()) {
            if (v.call != "SetActive") return fail("an object target can only take \"SetActive\"");
            if (!v.arg.is_boolean()) return fail("\"SetActive\" takes true or false");
            v.value = v.arg.get<bool>();
            v.resolved = true;
            return {};
        }
        const ClassInfo* info = Registry::global().find(v.className);
        if (!info) return fail("unknown class \"" + v.className + "\"");
        const OpInfo* op = info->op(v.call);
        if (!op) return fail("class " + v.className + " has no operation \"" + v.call + "\"");
        auto value = opArgFromJson(v.arg, op->arg);
        if (!value)
            return fail("operation " + v.call + " takes " + opArgTypeName(op->arg) + ", found " +
                        jsonTypeName(v.arg));
        Component* comp = firstOfClass(*go, info);
        if (!comp) return fail("object \"" + path + "\" has no component of class " + v.className);
        v.component = Ref<Component>(comp);
        v.classInfo = info;
        v.op = op;
        v.value = std::move(*value);
        v.resolved = true;
        return {};
    });
    return {};
}

nlohmann::json FieldCodec<ButtonBinding>::write(const ButtonBinding& v) {
    nlohmann::json j{{"target", v.targetPath}, {"call", v.call}};
    if (!v.arg.is_null()) j["arg"] = v.arg;
    return j;
}

// A reference found in the table moves to its counterpart; one pointing elsewhere stays as it is.
// `classInfo` and `op` belong to the class rather than the object, so they remain right.
void FieldCodec<ButtonBinding>::remap(ButtonBinding& v, const RemapTable& m) {
    if (auto it = m.objects.find(v.target.get()); it != m.objects.end()) v.target = Ref<GameObject>(it->second);
    if (auto it = m.components.find(v.component.get()); it != m.components.end())
        v.component = Ref<Component>(it->second);
}

}  // namespace engine
