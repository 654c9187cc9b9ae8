// Registration of the physics components and of the scene files' "physics" section.

#include <cmath>

#include "platform/components/physics/box_collider.h"
#include "platform/components/physics/capsule_collider.h"
#include "platform/components/physics/convex_hull_collider.h"
#include "platform/components/physics/cylinder_collider.h"
#include "platform/components/physics/mesh_collider.h"
#include "platform/components/physics/physics_components.h"
#include "platform/components/physics/physics_world.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/components/physics/sphere_collider.h"
#include "platform/components/physics/wheel_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"

namespace engine {

namespace {

// Written as a negation so that NaN, which fails every comparison, is refused along with zero and
// negatives.
Status checkPositive(const float& v) {
    if (!(v > 0)) return fail("expected more than 0, found " + numberText(v));
    return {};
}

// Stricter than shape(), which clamps: a direction of 3 is refused as a field value here, but acts
// as 2 when code sets it directly.
Status checkAxis(const int& v) {
    if (v < 0 || v > 2) return fail("expected an axis 0 (x), 1 (y) or 2 (z), found " + numberText(v));
    return {};
}

// Only the count is tested; whether the points span a volume is not looked at, so four points in
// one plane pass.
Status checkHull(const std::vector<Vector3>& points) {
    if (points.size() < 4)
        return fail("a convex hull needs at least 4 points, found " + std::to_string(points.size()));
    return {};
}

// Registers what the solid colliders share, once per class, because each builder is typed to its
// own component. The "refresh" operation is exposed with the fields because a collider already in
// the world needs it to take up a changed shape, trigger flag or material.
template <class T>
void colliderFields(ClassBuilder<T>& c) {
    c.field("isTrigger", &T::isTrigger)
        .field("center", &T::center)
        .field("friction", &T::friction, &checkNonNegative)
        .field("bounciness", &T::bounciness, &checkNonNegative)
        .field("material", &T::material)
        .op("refresh", &T::refresh);
}

}  // namespace

}  // namespace engine

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::ConvexHullCollider;
using engine::CylinderCollider;
using engine::MeshCollider;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::WheelCollider;

KICKSTAND_COMPONENT(BoxCollider) {
    engine::colliderFields(c);
    c.field("size", &BoxCollider::size, &engine::checkNonNegativeVector);
}

KICKSTAND_COMPONENT(SphereCollider) {
    engine::colliderFields(c);
    c.field("radius", &SphereCollider::radius, &engine::checkNonNegative);
}

// A height below twice the radius is accepted, since shape() raises it when the volume is built.
KICKSTAND_COMPONENT(CapsuleCollider) {
    engine::colliderFields(c);
    c.field("radius", &CapsuleCollider::radius, &engine::checkNonNegative)
        .field("height", &CapsuleCollider::height, &engine::checkNonNegative)
        .field("direction", &CapsuleCollider::direction, &engine::checkAxis);
}

KICKSTAND_COMPONENT(CylinderCollider) {
    engine::colliderFields(c);
    c.field("radius", &CylinderCollider::radius, &engine::checkNonNegative)
        .field("height", &CylinderCollider::height, &engine::checkNonNegative)
        .field("direction", &CylinderCollider::direction, &engine::checkAxis);
}

KICKSTAND_COMPONENT(ConvexHullCollider) {
    engine::colliderFields(c);
    c.field("points", &ConvexHullCollider::points, &engine::checkHull);
}

namespace engine {
namespace {
// This check sees the index list alone, so it cannot compare an index with the number of vertices;
// triangleCount() does that and answers 0. An empty list passes, as 0 divides by 3, and means that
// the vertices are taken in threes.
Status checkTriangles(const std::vector<int>& t) {
    if (t.size() % 3 != 0)
        return fail("expected three vertex indices a triangle, found " + std::to_string(t.size()) +
                    " indices");
    for (int i : t)
        if (i < 0) return fail("expected vertex indices of 0 or more, found " + std::to_string(i));
    return {};
}
}  // namespace
}  // namespace engine

namespace engine {
namespace {
// Counts that are no multiple of three pass, because an indexed mesh may share vertices: four
// vertices and six indices make a quad.
Status checkVertices(const std::vector<Vector3>& v) {
    if (v.size() < 3)
        return fail("a mesh needs at least one triangle, found " + std::to_string(v.size()) + " vertices");
    return {};
}
}  // namespace
}  // namespace engine

KICKSTAND_COMPONENT(MeshCollider) {
    engine::colliderFields(c);
    c.field("vertices", &MeshCollider::vertices, &engine::checkVertices).field("triangles", &MeshCollider::triangles, &engine::checkTriangles);
}

// Plain fields are bound to members directly, while the velocities go through the getters and
// setters of the body. Mass must be above zero; drag and the sleep threshold may be zero.
// "isSleeping" has a setter that does nothing, so writing it has no effect, and the state is
// changed through the WakeUp and Sleep operations.
KICKSTAND_COMPONENT(Rigidbody) {
    using engine::Vector3;
    c.field("mass", &Rigidbody::mass, &engine::checkPositive)
        .field("drag", &Rigidbody::drag, &engine::checkNonNegative)
        .field("angularDrag", &Rigidbody::angularDrag, &engine::checkNonNegative)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("continuousCollision", &Rigidbody::continuousCollision)
        .field("freezePositionX", &Rigidbody::freezePositionX)
        .field("freezePositionY", &Rigidbody::freezePositionY)
        .field("freezePositionZ", &Rigidbody::freezePositionZ)
        .field("freezeRotationX", &Rigidbody::freezeRotationX)
        .field("freezeRotationY", &Rigidbody::freezeRotationY)
        .field("freezeRotationZ", &Rigidbody::freezeRotationZ)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .field("sleepThreshold", &Rigidbody::sleepThreshold, &engine::checkNonNegative)
        .property<Vector3>(
            "velocity", [](const Rigidbody& b) { return b.velocity(); }, [](Rigidbody& b, Vector3 v) { b.setVelocity(v); })
        .property<Vector3>(
            "angularVelocity", [](const Rigidbody& b) { return b.angularVelocity(); },
            [](Rigidbody& b, Vector3 v) { b.setAngularVelocity(v); })
        .property<bool>(
            "isSleeping", [](const Rigidbody& b) { return b.isSleeping(); }, [](Rigidbody&, bool) {})
        .op("WakeUp", &Rigidbody::WakeUp)
        .op("Sleep", &Rigidbody::Sleep);
}

// The wheel does not use the shared collider fields and lists its own centre. Its radius must be
// above zero, where the other round colliders allow zero. Motor torque and steering angle carry no
// check and may be negative, while brake torque may not. "rpm" and "isGrounded" are results, so
// their setters ignore what is written.
KICKSTAND_COMPONENT(WheelCollider) {
    c.field("center", &WheelCollider::center)
        .field("radius", &WheelCollider::radius, &engine::checkPositive)
        .field("suspensionDistance", &WheelCollider::suspensionDistance, &engine::checkNonNegative)
        .field("mass", &WheelCollider::mass, &engine::checkPositive)
        .field("wheelDampingRate", &WheelCollider::wheelDampingRate, &engine::checkNonNegative)
        .field("bottomOutDamping", &WheelCollider::bottomOutDamping, &engine::checkNonNegative)
        .field("suspensionSpring", &WheelCollider::suspensionSpring)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .field("layerMask", &WheelCollider::layerMask)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque, &engine::checkNonNegative)
        .field("steerAngle", &WheelCollider::steerAngle)
        .property<float>(
            "rpm", [](const WheelCollider& w) { return w.rpm(); }, [](WheelCollider&, float) {})
        .property<bool>(
            "isGrounded", [](const WheelCollider& w) { return w.isGrounded(); }, [](WheelCollider&, bool) {});
}

// ---- the scene files' "physics" section ----
//   "physics": {"fixedDeltaTime": 0.02, "gravity": [0, -9.81, 0],
//               "collisionMatrix": {"Rider": ["Default", "Track"]}}
// A layer with a row collides only with the layers listed; a pair collides unless either row leaves
// the other out.

namespace {

using engine::Json;
using Failure = engine::SceneSection::Failure;

// Validates the section and returns a normalised copy that applyPhysics can read without checks of
// its own. Keys that are absent stay absent in the copy. The first problem ends the check, with a
// path to the offending value such as "/collisionMatrix/Rider/1".
engine::Result<Json, Failure> checkPhysics(const Json& v, const std::map<std::string, int>& layers) {
    if (!v.is_object())
        return engine::fail(Failure{"", "expected {\"fixedDeltaTime\", \"gravity\", \"collisionMatrix\"}"});
    Json out = Json::object();
    // Turns a layer number from 0 to 31, or a name found in `layers`, into its number, and
    // anything else into -1. Numbers from the map are not range-checked here, yet they must be
    // below 32 because they become shift counts.
    auto layerOf = [&](const Json& name) -> int {
        // The range is tested on the 64-bit value, so 4294967296 is refused instead of narrowing
        // to layer 0.
        if (name.is_number_integer() && name.get<int64_t>() >= 0 && name.get<int64_t>() < 32)
            return static_cast<int>(name.get<int64_t>());
        if (name.is_string()) {
            auto it = layers.find(name.get<std::string>());
            if (it != layers.end()) return it->second;
        }
        return -1;
    };
    for (auto& [key, value] : v.items()) {
        if (key == "comment") continue;
        if (key == "fixedDeltaTime") {
            if (!engine::isFloatNumber(value) || value.get<double>() <= 0 || value.get<double>() > 1)
                return engine::fail(Failure{"/fixedDeltaTime", "expected seconds above 0 and at most 1"});
            out["fixedDeltaTime"] = value;
        } else if (key == "gravity") {
            // The length is tested here because applyPhysics indexes all three elements directly.
            if (!value.is_array() || value.size() != 3 ||
                !std::all_of(value.begin(), value.end(), [](const Json& x) { return engine::isFloatNumber(x); }))
                return engine::fail(Failure{"/gravity", "expected [x, y, z] of finite numbers"});
            out["gravity"] = value;
        } else if (key == "collisionMatrix") {
            if (!value.is_object())
                return engine::fail(
                    Failure{"/collisionMatrix", "expected {\"layer\": [layers it collides with]}"});
            Json rows = Json::array();
            for (auto& [row, list] : value.items()) {
                // Object keys are always strings, so a row has to be given by layer name: "8" is
                // looked up as a name, whereas the number 8 is valid inside a list.
                const int a = layerOf(Json(row));
                if (a < 0)
                    return engine::fail(
                        Failure{"/collisionMatrix/" + row, "layer \"" + row + "\" is not a known layer"});
                if (!list.is_array())
                    return engine::fail(Failure{"/collisionMatrix/" + row, "expected a list of layers"});
                // An empty list leaves the mask at 0, so the layer collides with nothing.
                uint32_t mask = 0;
                for (size_t i = 0; i < list.size(); ++i) {
                    const int b = layerOf(list[i]);
                    if (b < 0)
                        return engine::fail(Failure{
                            "/collisionMatrix/" + row + "/" + std::to_string(i),
                            "layer " + list[i].dump() + " is outside the matrix (not a known layer)"});
                    // Listing a layer twice changes nothing. Layers 0 and 9 together give 1 + 512
                    // = 513.
                    mask |= 1u << b;
                }
                // Each row is stored as a [layer, mask] pair, which frees the apply step from
                // needing the layer names.
                rows.push_back({a, mask});
            }
            out["collisionMatrix"] = rows;
        } else {
            // Unknown keys fail, so a misspelt setting is reported rather than silently ignored.
            return engine::fail(Failure{
                "/" + key,
                "unknown key \"" + key + "\" (physics has fixedDeltaTime, gravity, collisionMatrix)"});
        }
    }
    return out;
}

// Expects the output of checkPhysics, not the raw section: the matrix must already be an array of
// pairs. A setting the scene leaves out keeps its current value.
void applyPhysics(engine::Engine& e, const Json& v) {
    engine::PhysicsWorld& w = engine::PhysicsWorld::of(e);
    if (v.contains("fixedDeltaTime")) e.time().fixedDeltaTime = v["fixedDeltaTime"].get<float>();
    if (v.contains("gravity")) w.setGravity({v["gravity"][0].get<float>(), v["gravity"][1].get<float>(), v["gravity"][2].get<float>()});
    if (v.contains("collisionMatrix")) {
        // The loop below only switches pairs off, so without this reset the exclusions of an
        // earlier scene would stay in force.
        w.resetLayerMatrix();
        for (auto& row : v["collisionMatrix"]) {
            const int a = row[0].get<int>();
            const uint32_t mask = row[1].get<uint32_t>();
            // The pair [8, 513] keeps layers 0 and 9 and switches off the other 30, including 8
            // against itself, since a layer that should collide with its own kind must list
            // itself.
            for (int b = 0; b < 32; ++b)
                if (!((mask >> b) & 1u)) w.setLayersCollide(a, b, false);
        }
    }
}

}  // namespace

namespace engine {

// The component classes go into `registry`, but the "physics" section is added to SceneLoader
// itself and so does not depend on which registry is passed.
void registerPhysicsComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, BoxCollider);
    KICKSTAND_ADD_COMPONENT(registry, SphereCollider);
    KICKSTAND_ADD_COMPONENT(registry, CapsuleCollider);
    KICKSTAND_ADD_COMPONENT(registry, CylinderCollider);
    KICKSTAND_ADD_COMPONENT(registry, ConvexHullCollider);
    KICKSTAND_ADD_COMPONENT(registry, MeshCollider);
    KICKSTAND_ADD_COMPONENT(registry, Rigidbody);
    KICKSTAND_ADD_COMPONENT(registry, WheelCollider);
    // Replacing the same entry again is harmless, so the list may run more than once.
    SceneLoader::addSection("physics", {&checkPhysics, &applyPhysics});
}

}  // namespace engine
