// Registration of the visual shapes.

#include "platform/components/visual/visual_components.h"
#include "platform/components/visual/visual_shape.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

namespace {
// The index is cast to and from ShapeKind, so the order must match the enum's values: "cylinder"
// reads as value 2 and value 2 is named "cylinder".
constexpr const char* kShapeNames[] = {"box", "sphere", "cylinder", "capsule", "ramp", "wheel"};
}

const char* shapeKindName(ShapeKind k) {
    const auto i = static_cast<size_t>(k);
    // A value outside the table falls back to "box"; a negative one becomes a huge size_t and
    // takes the same way out.
    return i < std::size(kShapeNames) ? kShapeNames[i] : "box";
}

// Names must match exactly, including case, so "Box" is refused. On failure `v` keeps its former
// value.
Status FieldCodec<ShapeKind>::read(const nlohmann::json& j, ShapeKind& v, LoadContext&) {
    if (!j.is_string()) return fail("expected a shape name, found " + jsonTypeName(j));
    const std::string name = j.get<std::string>();
    for (size_t i = 0; i < std::size(kShapeNames); ++i)
        if (name == kShapeNames[i]) {
            v = static_cast<ShapeKind>(i);
            return {};
        }
    return fail("unknown shape \"" + name + "\" (expected box, sphere, cylinder, capsule, ramp or wheel)");
}

KICKSTAND_COMPONENT(VisualShape) {
    c.field("shape", &VisualShape::shape)
        .field("size", &VisualShape::size)
        .field("center", &VisualShape::center)
        .field("color", &VisualShape::color)
        .field("material", &VisualShape::material);
}

void registerVisualComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, VisualShape);
}


}  // namespace engine
