#pragma once
// Materials: a colour, a main-texture offset and named float values (such as the sky's "_Rotation").

#include <map>
#include <memory>
#include <string>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"

namespace engine {

class Material {
public:
    explicit Material(std::string materialName = "") : name(std::move(materialName)) {}
    std::string name;
    Color color = Color::white();
    Vector2 mainTextureOffset{};
    std::string mainTexture;

    void setFloat(const std::string& key, float v) { floats_[key] = v; }
    /// 0 for a value never set.
    float getFloat(const std::string& key) const;
    bool hasFloat(const std::string& key) const { return floats_.count(key) > 0; }
    const std::map<std::string, float>& floats() const { return floats_; }

private:
    std::map<std::string, float> floats_;
};

using MaterialRef = std::shared_ptr<Material>;

/// Materials are shared by name: a field names one and gets the engine's material of that name.
template <>
struct FieldCodec<MaterialRef> {
    static std::string typeName() { return "material name"; }
    static Status read(const nlohmann::json& j, MaterialRef& v, LoadContext& ctx);
    static nlohmann::json write(const MaterialRef& v) { return v ? nlohmann::json(v->name) : nlohmann::json(); }
    static void remap(MaterialRef&, const RemapTable&) {}
};

}  // namespace engine
