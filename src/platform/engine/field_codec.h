#pragma once
// How each field type is read from a scene file (JSON) and written back. Add a specialisation of
// FieldCodec for a new field type next to the type itself.

#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/services/audio_clip.h"
#include "platform/services/result.h"

namespace engine {

class Engine;
class GameObject;
class Component;

/// Maps the objects and components of a copied hierarchy to their copies.
struct RemapTable {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

/// What a field reader may ask of the loader: resolve a reference path now or once every object exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// Calls `assign` with the object at `path` (see docs/scenes.md); a failure from `assign`, or a
    /// path that leads nowhere, fails the load at the field being read.
    virtual void resolveObject(const std::string& path, std::function<Status(GameObject*)> assign) = 0;
    virtual Engine& engine() = 0;
    /// True while reading a scene file, which holds values to their documented ranges (a colour's
    /// channels 0..1); a running game and its scripts may go past them (a colour drawn saturated).
    virtual bool readingFile() const { return false; }
};

/// A reader (`read`) fails with the problem alone; the loader adds the file and the place.

std::string jsonTypeName(const nlohmann::json& j);
/// A JSON number that a float can hold; converting a larger one to float is undefined.
bool isFloatNumber(const nlohmann::json& j);

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<int> {
    static std::string typeName() { return "int"; }
    static Status read(const nlohmann::json& j, int& v, LoadContext&);
    static nlohmann::json write(int v) { return v; }
    static void remap(int&, const RemapTable&) {}
};
template <>
struct FieldCodec<float> {
    static std::string typeName() { return "float"; }
    static Status read(const nlohmann::json& j, float& v, LoadContext&);
    static nlohmann::json write(float v) { return v; }
    static void remap(float&, const RemapTable&) {}
};
template <>
struct FieldCodec<double> {
    static std::string typeName() { return "double"; }
    static Status read(const nlohmann::json& j, double& v, LoadContext&);
    static nlohmann::json write(double v) { return v; }
    static void remap(double&, const RemapTable&) {}
};
template <>
struct FieldCodec<bool> {
    static std::string typeName() { return "bool"; }
    static Status read(const nlohmann::json& j, bool& v, LoadContext&);
    static nlohmann::json write(bool v) { return v; }
    static void remap(bool&, const RemapTable&) {}
};
template <>
struct FieldCodec<std::string> {
    static std::string typeName() { return "string"; }
    static Status read(const nlohmann::json& j, std::string& v, LoadContext&);
    static nlohmann::json write(const std::string& v) { return v; }
    static void remap(std::string&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vector2> {
    static std::string typeName() { return "vector2"; }
    static Status read(const nlohmann::json& j, Vector2& v, LoadContext&);
    static nlohmann::json write(const Vector2& v) { return {v.x, v.y}; }
    static void remap(Vector2&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vector3> {
    static std::string typeName() { return "vector3"; }
    static Status read(const nlohmann::json& j, Vector3& v, LoadContext&);
    static nlohmann::json write(const Vector3& v) { return {v.x, v.y, v.z}; }
    static void remap(Vector3&, const RemapTable&) {}
};
template <>
struct FieldCodec<Color> {
    static std::string typeName() { return "color"; }
    /// [r, g, b] or [r, g, b, a], each 0..1 in a scene file, or "#RRGGBB" / "#RRGGBBAA".
    static Status read(const nlohmann::json& j, Color& v, LoadContext&);
    static nlohmann::json write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
    static void remap(Color&, const RemapTable&) {}
};
/// Enumerations are stored as their integer value.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string typeName() { return "enum"; }
    static Status read(const nlohmann::json& j, E& v, LoadContext& ctx) {
        int i = 0;
        if (auto s = FieldCodec<int>::read(j, i, ctx); !s) return s;
        v = static_cast<E>(i);
        return {};
    }
    static nlohmann::json write(E v) { return static_cast<int>(v); }
    static void remap(E&, const RemapTable&) {}
};

/// A reference to a scene object: a path string (docs/scenes.md) or null.
template <>
struct FieldCodec<Ref<GameObject>> {
    static std::string typeName() { return "object reference"; }
    static Status read(const nlohmann::json& j, Ref<GameObject>& v, LoadContext& ctx);
    static nlohmann::json write(const Ref<GameObject>& v);
    static void remap(Ref<GameObject>& v, const RemapTable& m);
};

namespace detail {
/// Splits "path:Class" into the object path and the optional class name.
std::pair<std::string, std::string> splitComponentPath(const std::string& s);
std::string classNameOf(const Component& c);
bool isClassOrDerived(const Component& c, const std::string& className);
nlohmann::json componentRefJson(const Component* c);
}  // namespace detail

/// A reference to a component: "path" (first component of the field's class) or "path:ClassName".
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string typeName() { return "component reference"; }
    static Status read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx);
    static nlohmann::json write(const Ref<T>& v) { return detail::componentRefJson(v.get()); }
    static void remap(Ref<T>& v, const RemapTable& m) {
        auto it = m.components.find(v.get());
        if (it != m.components.end()) v = Ref<T>(static_cast<T*>(it->second));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string typeName() { return "list of " + FieldCodec<T>::typeName(); }
    static Status read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array())
            return fail("expected a list of " + FieldCodec<T>::typeName() + ", found " + jsonTypeName(j));
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (auto s = FieldCodec<T>::read(j[i], v[i], ctx); !s)
                return fail("item " + std::to_string(i) + ": " + s.error());
        return {};
    }
    static nlohmann::json write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& x : v) a.push_back(FieldCodec<T>::write(x));
        return a;
    }
    static void remap(std::vector<T>& v, const RemapTable& m) {
        for (auto& x : v) FieldCodec<T>::remap(x, m);
    }
};

/// Clips are named in scene files; the engine's clip of that name is used.
template <>
struct FieldCodec<AudioClipRef> {
    static std::string typeName() { return "clip name"; }
    static Status read(const nlohmann::json& j, AudioClipRef& v, LoadContext& ctx);
    static nlohmann::json write(const AudioClipRef& v) { return v ? nlohmann::json(v->name) : nlohmann::json(); }
    static void remap(AudioClipRef&, const RemapTable&) {}
};

}  // namespace engine

#include "platform/engine/game_object.h"

namespace engine {
template <class T>
Status FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::read(const nlohmann::json& j,
                                                                                   Ref<T>& v,
                                                                                   LoadContext& ctx) {
    if (j.is_null()) {
        v = Ref<T>();
        return {};
    }
    if (!j.is_string()) return fail("expected a component path, found " + jsonTypeName(j));
    auto [path, cls] = detail::splitComponentPath(j.get<std::string>());
    ctx.resolveObject(path, [&v, cls = cls, path = path](GameObject* go) -> Status {
        for (auto& c : go->components()) {
            T* t = dynamic_cast<T*>(c.get());
            if (!t) continue;
            if (!cls.empty() && !detail::isClassOrDerived(*c, cls)) continue;
            v = Ref<T>(t);
            return {};
        }
        return fail("object \"" + path + "\" has no component" +
                    (cls.empty() ? std::string() : " of class " + cls) + " of the field's type");
    });
    return {};
}
}  // namespace engine
