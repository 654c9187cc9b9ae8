#pragma once
// One call bound to a button, or to a scene event that runs the same kind of list: an operation of a
// component with an optional argument (an option code), or "SetActive" on an object.
//
// The scene loader checks a binding and resolves it once, when the file is read: the target
// component, its class's operation and the argument converted to the operation's type. Running it
// then looks nothing up by name.

#include <memory>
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

/// A list of bindings that a press runs without copying it. The items are shared and never changed in
/// place while shared: a change (a handler that rebinds the button, a copy of the object being remapped)
/// works on a fresh copy, so a press that holds snapshot() keeps running the list as it stood.
class BindingList {
public:
    using Items = std::vector<ButtonBinding>;
    BindingList() = default;
    BindingList(Items items) : items_(std::make_shared<Items>(std::move(items))) {}

    const Items& items() const { return items_ ? *items_ : none(); }
    /// The list as it stands, kept alive for as long as the holder needs it.
    std::shared_ptr<const Items> snapshot() const { return items_; }
    /// The items to change; copies them first when a snapshot or another list still shares them.
    Items& edit() {
        if (!items_)
            items_ = std::make_shared<Items>();
        else if (items_.use_count() > 1)
            items_ = std::make_shared<Items>(*items_);
        return *items_;
    }

    size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    const ButtonBinding& operator[](size_t i) const { return items()[i]; }
    Items::const_iterator begin() const { return items().begin(); }
    Items::const_iterator end() const { return items().end(); }

private:
    static const Items& none() {
        static const Items none;
        return none;
    }
    std::shared_ptr<Items> items_;
};

/// Runs `bindings` in order, as the list stands when called (a call may change or unload the list's
/// owner); `onGone(binding)` is called for each whose target object is gone.
template <class OnGone>
void runBindings(Engine& engine, const std::vector<ButtonBinding>& bindings, OnGone&& onGone) {
    const std::vector<ButtonBinding> snapshot = bindings;
    for (const ButtonBinding& b : snapshot)
        if (!b.run(engine)) onGone(b);
}

/// The same for a shared list: the snapshot keeps the items alive and unchanged, so nothing is copied.
template <class OnGone>
void runBindings(Engine& engine, const BindingList& bindings, OnGone&& onGone) {
    const std::shared_ptr<const BindingList::Items> snapshot = bindings.snapshot();
    if (!snapshot) return;
    for (const ButtonBinding& b : *snapshot)
        if (!b.run(engine)) onGone(b);
}

template <>
struct FieldCodec<ButtonBinding> {
    static std::string typeName() { return "button binding"; }
    static Status read(const nlohmann::json& j, ButtonBinding& v, LoadContext& ctx);
    static nlohmann::json write(const ButtonBinding& v);
    static void remap(ButtonBinding& v, const RemapTable& m);
};

template <>
struct FieldCodec<BindingList> {
    static std::string typeName() { return FieldCodec<BindingList::Items>::typeName(); }
    static Status read(const nlohmann::json& j, BindingList& v, LoadContext& ctx) {
        return FieldCodec<BindingList::Items>::read(j, v.edit(), ctx);
    }
    static nlohmann::json write(const BindingList& v) { return FieldCodec<BindingList::Items>::write(v.items()); }
    static void remap(BindingList& v, const RemapTable& m) {
        if (!v.empty()) FieldCodec<BindingList::Items>::remap(v.edit(), m);
    }
};

}  // namespace engine
