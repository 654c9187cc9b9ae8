#pragma once
// One call bound to a button, or to a scene event that runs the same kind of list: an operation of a
// component with an optional argument (an option code), or "SetActive" on an object.
//
// The scene loader checks a binding and resolves it once, when the file is read: the target
// component, its class's operation and the argument converted to the operation's type. Running it
// then looks nothing up by name.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/field_codec.h"
#include "platform/engine/ref.h"
#include "platform/engine/registry.h"

namespace engine {

class Engine;
class GameObject;

/// {"target": "/Canvas/Menu:MainMenuScript", "call": "playScreenOptions", "arg": 2}.
struct ButtonBinding {
    // As written in the scene (and written back).
    Ref<GameObject> target;
    std::string className;  // empty: an operation of the object itself ("SetActive")
    std::string call;
    nlohmann::json arg;     // null = no argument
    std::string targetPath;

    // Resolved when the scene is read. A binding made in code (all empty) is resolved by name each
    // time it runs, with the warnings of Engine::callOperation.
    Ref<Component> component;  // the first component of className on target
    const ClassInfo* classInfo = nullptr;
    const OpInfo* op = nullptr;  // null for SetActive
    OpArg value;  // the argument as the operation takes it; a bool for SetActive
    bool resolved = false;

    /// Runs the call. False, with nothing done, when the target object is gone (the caller logs that).
    /// A target that no longer has a component of the class does nothing.
    bool run(Engine& engine) const;
};

/// Runs `bindings` in order, as the list stands when called (a call may change or unload the list's
/// owner); `onGone(binding)` is called for each whose target object is gone.
template <class OnGone>
void runBindings(Engine& engine, const std::vector<ButtonBinding>& bindings, OnGone&& onGone) {
    const std::vector<ButtonBinding> snapshot = bindings;
    for (const ButtonBinding& b : snapshot)
        if (!b.run(engine)) onGone(b);
}

template <>
struct FieldCodec<ButtonBinding> {
    static std::string typeName() { return "button binding"; }
    static Status read(const nlohmann::json& j, ButtonBinding& v, LoadContext& ctx);
    static nlohmann::json write(const ButtonBinding& v);
    static void remap(ButtonBinding& v, const RemapTable& m);
};

}  // namespace engine
