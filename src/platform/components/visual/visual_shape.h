#pragma once
// A shape that is only seen, never collided with: the parts bikes and riders are built from, and
// scenery. The window draws it in the object's world pose, lit and shadowed like every other shape.
//
// Sizes are full extents in the object's local units: a box is size x by y by z; a sphere's diameter
// is size.x; a cylinder and a capsule stand along local y with diameter size.x and height size.y; a
// ramp is size.x wide and rises from 0 at -z/2 to size.y at +z/2 over its length size.z; a wheel is a
// cylinder lying along local x (width size.x, diameter size.y) that the window turns as the object
// moves, so wheels roll without any gameplay code touching them.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/material.h"
#include "platform/engine/math.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Cylinder, Capsule, Ramp, Wheel };
const char* shapeKindName(ShapeKind k);

/// Written by name in scene files: "box", "sphere", "cylinder", "capsule", "ramp", "wheel".
template <>
struct FieldCodec<ShapeKind> {
    static std::string typeName() { return "shape name"; }
    static Status read(const nlohmann::json& j, ShapeKind& v, LoadContext&);
    static nlohmann::json write(const ShapeKind& v) { return shapeKindName(v); }
    static void remap(ShapeKind&, const RemapTable&) {}
};

class VisualShape : public Component {
public:
    ShapeKind shape = ShapeKind::Box;
    Vector3 size{1, 1, 1};
    Vector3 center{};  ///< offset from the object's origin, local units
    Color color = Color::white();
    /// When set, its colour (times `color`) and texture offset are used, so a paint change shows.
    MaterialRef material;
};

}  // namespace engine
