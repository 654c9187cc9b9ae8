#pragma once
// The class registry: every component class registers its fields and callable operations once. The same
// description serves scene files, UI button bindings, timed invocation by name and scenarios.
//
//   KICKSTAND_COMPONENT(Spinner) {                  // in spinner.cpp

//       c.field("speed", &Spinner::speed)
//        .field("target", &Spinner::target)
//        .op("Spin", &Spinner::Spin);        // no argument, or one int, float, bool or string
//   }
//
//   KICKSTAND_DECLARE_COMPONENT(Spinner);            // in the area's list, e.g. menu_components.cpp
//   void registerMenuComponents(engine::Registry& r) { KICKSTAND_ADD_COMPONENT(r, Spinner); }

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"

namespace engine {

using Json = nlohmann::json;

/// The argument of an operation call: none, int, float, bool or string.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class OpArgType { None, Int, Float, Bool, String };
const char* opArgTypeName(OpArgType t);
/// Converts a JSON value (or text from a scenario) to the operation's argument type; empty on mismatch.
std::optional<OpArg> opArgFromJson(const Json& j, OpArgType t);

struct FieldInfo {
    std::string name;
    std::string typeName;
    /// Sets the field from JSON; fails with the problem on a wrong type. References go through `ctx`.
    std::function<Status(Component&, const Json&, LoadContext&)> set;
    std::function<Json(const Component&)> get;
    /// Points references into a copied hierarchy at the copies (used by Instantiate).
    std::function<void(Component&, const RemapTable&)> remap;
    /// A class-wide field (staticField): get/set ignore the component they are given.
    bool isStatic = false;
};

struct OpInfo {
    std::string name;
    OpArgType arg = OpArgType::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct ClassInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::map<std::string, OpInfo> ops;

    const FieldInfo* field(const std::string& n) const;
    const OpInfo* op(const std::string& n) const;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    /// A field of T (or of one of its bases) that scene files and scenarios may set and read.
    template <class M, class C>
    ClassBuilder& field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<M>::typeName();
        f.set = [member](Component& c, const Json& j, LoadContext& ctx) {
            return FieldCodec<M>::read(j, static_cast<T&>(c).*member, ctx);
        };
        f.get = [member](const Component& c) { return FieldCodec<M>::write(static_cast<const T&>(c).*member); };
        f.remap = [member](Component& c, const RemapTable& m) { FieldCodec<M>::remap(static_cast<T&>(c).*member, m); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// A field whose value must also pass `check` (a range, a count): a value it rejects fails the load
    /// with the check's text and leaves the field as it was.
    template <class M, class C>
    ClassBuilder& field(const std::string& name, M C::*member, Status (*check)(const M&)) {
        field(name, member);
        FieldInfo& f = info_.fields.back();
        f.set = [member, check](Component& c, const Json& j, LoadContext& ctx) -> Status {
            M v = static_cast<T&>(c).*member;
            if (auto s = FieldCodec<M>::read(j, v, ctx); !s) return s;
            if (auto s = check(v); !s) return s;
            static_cast<T&>(c).*member = std::move(v);
            return {};
        };
        return *this;
    }
    /// A class-wide (static) field, readable and settable through any component of the class.
    template <class M>
    ClassBuilder& staticField(const std::string& name, M* variable) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<M>::typeName();
        f.set = [variable](Component&, const Json& j, LoadContext& ctx) { return FieldCodec<M>::read(j, *variable, ctx); };
        f.get = [variable](const Component&) { return FieldCodec<M>::write(*variable); };
        f.remap = [](Component&, const RemapTable&) {};
        f.isStatic = true;
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// A field exposed through accessors (for atomics or derived values).
    template <class M>
    ClassBuilder& property(const std::string& name, std::function<M(const T&)> getter, std::function<void(T&, M)> setter) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<M>::typeName();
        f.set = [setter](Component& c, const Json& j, LoadContext& ctx) -> Status {
            M v{};
            if (auto s = FieldCodec<M>::read(j, v, ctx); !s) return s;
            setter(static_cast<T&>(c), v);
            return {};
        };
        f.get = [getter](const Component& c) { return FieldCodec<M>::write(getter(static_cast<const T&>(c))); };
        f.remap = [](Component&, const RemapTable&) {};
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
    ClassBuilder& op(const std::string& name, void (C::*method)()) {
        return addOp(name, OpArgType::None, [method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); });
    }
    template <class C>
    ClassBuilder& op(const std::string& name, void (C::*method)(int)) {
        return addOp(name, OpArgType::Int,
                     [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<int>(a)); });
    }
    template <class C>
    ClassBuilder& op(const std::string& name, void (C::*method)(float)) {
        return addOp(name, OpArgType::Float,
                     [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<float>(a)); });
    }
    template <class C>
    ClassBuilder& op(const std::string& name, void (C::*method)(bool)) {
        return addOp(name, OpArgType::Bool,
                     [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<bool>(a)); });
    }
    template <class C>
    ClassBuilder& op(const std::string& name, void (C::*method)(std::string)) {
        return addOp(name, OpArgType::String, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(std::get<std::string>(a));
        });
    }
    template <class C>
    ClassBuilder& op(const std::string& name, void (C::*method)(const std::string&)) {
        return addOp(name, OpArgType::String, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(std::get<std::string>(a));
        });
    }
    /// Resets class-wide state to its defaults; run whenever an engine starts (a new launch).
    ClassBuilder& atLaunch(std::function<void()> reset);
    /// An operation given as a callable taking T& (and optionally one argument).
    ClassBuilder& opFn(const std::string& name, OpArgType arg, std::function<void(T&, const OpArg&)> fn) {
        return addOp(name, arg, [fn](Component& c, const OpArg& a) { fn(static_cast<T&>(c), a); });
    }

private:
    ClassBuilder& addOp(const std::string& name, OpArgType arg, std::function<void(Component&, const OpArg&)> fn) {
        info_.ops[name] = OpInfo{name, arg, std::move(fn)};
        return *this;
    }
    ClassInfo& info_;
};

class Registry {
public:
    /// The one registry of the program, filled by the registerXComponents lists the program calls at start.
    static Registry& global();

    /// Adds class T under `name`. Adding the same class again changes nothing and returns false; the
    /// same name for another class is a programming error (std::logic_error).
    template <class T>
    bool add(const std::string& name, void (*reflect)(ClassBuilder<T>&)) {
        if (const ClassInfo* known = find(name)) {
            if (known->type != std::type_index(typeid(T))) throw std::logic_error("two component classes named " + name);
            return false;
        }
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
        info->type = typeid(T);
        info->create = [] { return std::static_pointer_cast<Component>(makeComponent<T>()); };
        ClassBuilder<T> b(*info);
        reflect(b);
        return insert(std::move(info));
    }

    const ClassInfo* find(const std::string& name) const;
    const ClassInfo* find(const std::type_info& t) const;
    /// Runs every class's launch reset (see ClassBuilder::atLaunch).
    void runLaunchResets() const;
    void addLaunchReset(std::function<void()> f) { launchResets_.push_back(std::move(f)); }
    std::vector<std::string> classNames() const;

private:
    bool insert(std::unique_ptr<ClassInfo> info);
    std::map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::map<std::type_index, ClassInfo*> byType_;
    std::vector<std::function<void()>> launchResets_;
};

template <class T>
ClassBuilder<T>& ClassBuilder<T>::atLaunch(std::function<void()> reset) {
    Registry::global().addLaunchReset(std::move(reset));
    return *this;
}

}  // namespace engine

/// Describes component class T: the body that follows receives `c`, a ClassBuilder<T>. Nothing is
/// registered until the area's registerXComponents list calls KICKSTAND_ADD_COMPONENT(registry, T),
/// so no object file depends on static initialisation. Class names are unique in the program, so the
/// registration function is reached by name (C linkage) from any namespace.
#define KICKSTAND_COMPONENT(T)                                                                          \
    static void kickstandReflect_##T(::engine::ClassBuilder<T>& c);                                     \
    extern "C" void kickstandRegister_##T(::engine::Registry& registry) {                               \
        registry.add<T>(#T, &kickstandReflect_##T);                                                      \
    }                                                                                                    \
    static void kickstandReflect_##T([[maybe_unused]] ::engine::ClassBuilder<T>& c)

/// Declares, at namespace scope in a registration list, the class described elsewhere by
/// KICKSTAND_COMPONENT(T); the list needs no header of the class.
#define KICKSTAND_DECLARE_COMPONENT(T) extern "C" void kickstandRegister_##T(::engine::Registry& registry)

/// Adds class T (declared with KICKSTAND_DECLARE_COMPONENT) to `registry`; adding it again does nothing.
#define KICKSTAND_ADD_COMPONENT(registry, T) kickstandRegister_##T(registry)
