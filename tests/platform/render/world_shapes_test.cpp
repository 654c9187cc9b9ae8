// What the world painter draws, without a GL context: the physics colliders in their shapes and poses,
// which of them are left unseen, the triangles of mesh and hull colliders, and moving bodies drawn
// between their last two fixed steps.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "platform/components/physics/box_collider.h"
#include "platform/components/physics/capsule_collider.h"
#include "platform/components/physics/convex_hull_collider.h"
#include "platform/components/physics/cylinder_collider.h"
#include "platform/components/physics/mesh_collider.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/components/physics/sphere_collider.h"
#include "platform/components/visual/visual_shape.h"
#include "platform/engine/engine.h"
#include "platform/render/world_painter.h"

namespace {

using engine::GameObject;
using engine::ShapeKind;
using engine::Vector3;
using render::DrawShape;

void expectNear(const Vector3& got, const Vector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

Vector3 centreOf(const DrawShape& d) { return d.model.transformPoint({0, 0, 0}); }

class WorldShapesTest : public ::testing::Test {
protected:
    engine::Engine e;
    render::WorldPainter painter;

    engine::MaterialRef material(const std::string& name, engine::Color c) {
        auto m = std::make_shared<engine::Material>(name);
        m->color = c;
        return m;
    }
    template <class C>
    C* collider(const std::string& name, Vector3 pos, Vector3 euler = {}, Vector3 scale = {1, 1, 1}) {
        GameObject* go = e.createObject(name);
        go->transform().setPosition(pos);
        go->transform().setRotation(engine::Quaternion::euler(euler));
        go->transform().setLocalScale(scale);
        return go->addComponent<C>();
    }
    std::vector<DrawShape> shapes() { return painter.collect(e); }
};

TEST_F(WorldShapesTest, EachColliderKindIsDrawnInItsPoseSizeAndMaterial) {
    auto* box = collider<engine::BoxCollider>("Wall", {1, 2, 3}, {0, 90, 0}, {2, 1, 1});
    box->size = {1, 3, 4};
    box->center = {0, 0.5f, 0};
    box->material = material("Wall", {0.5f, 0.4f, 0.3f, 1});
    box->material->mainTexture = "bricks";
    box->material->mainTextureOffset = {0.25f, 0.5f};
    auto* sphere = collider<engine::SphereCollider>("Ball", {0, 1, 0}, {}, {1, 3, 2});
    sphere->radius = 0.5f;

    const auto all = shapes();
    ASSERT_EQ(all.size(), 2u);
    const DrawShape& b = all[0].kind == ShapeKind::Box ? all[0] : all[1];
    const DrawShape& s = all[0].kind == ShapeKind::Box ? all[1] : all[0];
    // The box's far corner: size scaled by the object, turned a quarter to the right, centre raised.
    expectNear(b.model.transformPoint({0.5f, 0.5f, 0.5f}), Vector3{1 + 2, 2 + 0.5f + 1.5f, 3 - 1}, "box corner");
    EXPECT_FLOAT_EQ(b.color.g, 0.4f);
    EXPECT_TRUE(b.textured);
    EXPECT_FLOAT_EQ(b.textureOffset.y, 0.5f);
    // A sphere stays round: the largest scale axis sizes it, as in the physics world.
    EXPECT_EQ(s.kind, ShapeKind::Sphere);
    expectNear(s.model.transformPoint({0, 0.5f, 0}), Vector3{0, 2.5f, 0}, "sphere top");
    expectNear(s.model.transformPoint({0.5f, 0, 0}), Vector3{1.5f, 1, 0}, "sphere side");
}

TEST_F(WorldShapesTest, CapsulesAndCylindersLieAlongTheirAxis) {
    auto* capsule = collider<engine::CapsuleCollider>("Pipe", {0, 1, 0});
    capsule->radius = 0.25f;
    capsule->height = 2;
    capsule->direction = 0;  // along x
    auto* cylinder = collider<engine::CylinderCollider>("Drum", {5, 0, 0});
    cylinder->radius = 0.5f;
    cylinder->height = 3;
    cylinder->direction = 2;  // along z

    std::vector<DrawShape> caps, drums;
    for (const DrawShape& d : shapes()) (centreOf(d).x < 3 ? caps : drums).push_back(d);
    // A capsule is a body between two round caps: the caps' centres sit radius inside each end.
    ASSERT_EQ(caps.size(), 3u);
    std::set<int> capX;
    for (const DrawShape& d : caps)
        if (d.kind == ShapeKind::Sphere) capX.insert(static_cast<int>(std::lround(centreOf(d).x * 100)));
        else EXPECT_NEAR(std::fabs(d.model.transformPoint({0, 0.5f, 0}).x), 0.75f, 1e-3f) << "capsule body end";
    EXPECT_EQ(capX, (std::set<int>{-75, 75}));
    ASSERT_EQ(drums.size(), 1u);
    const Vector3 end = drums[0].model.transformPoint({0, 0.5f, 0});
    EXPECT_NEAR(end.x, 5, 1e-3f);
    EXPECT_NEAR(end.y, 0, 1e-3f);
    EXPECT_NEAR(std::fabs(end.z), 1.5f, 1e-3f) << "the drum's end lies along z";
}

TEST_F(WorldShapesTest, LogicVolumesAndCollidersAVisualShapeDrawsAreLeftOut) {
    auto* gate = collider<engine::BoxCollider>("Checkpoint", {0, 0, 10});
    gate->isTrigger = true;
    auto* water = collider<engine::BoxCollider>("Water", {0, 0, 20});
    water->isTrigger = true;
    water->material = material("Water", {0.1f, 0.3f, 0.8f, 0.6f});
    // A bike: its body's collider and a head collider on a child; visual shapes on another child.
    GameObject* bike = e.createObject("Bike");
    bike->transform().setPosition({0, 5, 0});
    bike->addComponent<engine::Rigidbody>();
    bike->addComponent<engine::BoxCollider>()->material = material("Frame", {1, 0, 0, 1});
    GameObject* head = e.createObject("Head");
    head->transform().setParent(&bike->transform(), false);
    head->addComponent<engine::SphereCollider>()->material = material("Rider", {0, 0, 1, 1});
    GameObject* look = e.createObject("Look");
    look->transform().setParent(&bike->transform(), false);
    look->addComponent<engine::VisualShape>()->color = {0, 1, 0, 1};

    // A road with lane paint on a child: the paint does not stand in for the road.
    auto* road = collider<engine::BoxCollider>("Road", {0, -1, 0});
    GameObject* paint = e.createObject("Paint");
    paint->transform().setParent(&road->transform(), false);
    paint->addComponent<engine::VisualShape>();

    const auto all = shapes();
    ASSERT_EQ(all.size(), 4u) << "the water, the road and its paint, and the bike's own look";
    int translucent = 0;
    for (const DrawShape& d : all) translucent += d.translucent();
    EXPECT_EQ(translucent, 1) << "the water";

    look->setActive(false);
    EXPECT_EQ(shapes().size(), 5u) << "without its look the bike shows its two colliders";
}

TEST_F(WorldShapesTest, MeshAndHullCollidersDrawTheirOwnTriangles) {
    auto* ground = collider<engine::MeshCollider>("Ground", {0, 0, 0});
    ground->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    ground->triangles = {0, 2, 1, 0, 3, 2, 0, 1, 9};  // the last one points past the vertices
    const auto all = shapes();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].mesh.owner, ground);
    const auto tris = render::meshTriangles(all[0].mesh);
    ASSERT_EQ(tris.size(), 6u) << "two triangles; the one out of range is skipped";
    const size_t key = all[0].mesh.key;
    ground->vertices[2].y = 1;
    EXPECT_NE(shapes()[0].mesh.key, key) << "a changed mesh is uploaded again";

    // A cube's hull: every face points outwards, and all six sides are covered.
    std::vector<Vector3> cube;
    for (int i = 0; i < 8; ++i) cube.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    cube.push_back({0, 0, 0});  // an inner point is no corner
    render::MeshSource hull;
    hull.owner = &cube;
    hull.points = &cube;
    hull.convexHull = true;
    const auto faces = render::meshTriangles(hull);
    ASSERT_FALSE(faces.empty());
    std::set<std::tuple<int, int, int>> sides;
    for (size_t i = 0; i < faces.size(); i += 3) {
        const auto& v = faces[i];
        const Vector3 mid{(faces[i].px + faces[i + 1].px + faces[i + 2].px) / 3,
                          (faces[i].py + faces[i + 1].py + faces[i + 2].py) / 3,
                          (faces[i].pz + faces[i + 1].pz + faces[i + 2].pz) / 3};
        EXPECT_GT(Vector3::dot({v.nx, v.ny, v.nz}, mid), 0) << "face " << i / 3 << " points inwards";
        sides.insert({static_cast<int>(std::lround(v.nx)), static_cast<int>(std::lround(v.ny)),
                      static_cast<int>(std::lround(v.nz))});
    }
    EXPECT_EQ(sides.size(), 6u);
}

TEST_F(WorldShapesTest, AMovingBodyIsDrawnBetweenItsLastTwoStepsUnlessGameplayMovedIt) {
    e.time().fixedDeltaTime = 0.02f;
    auto* box = collider<engine::BoxCollider>("Crate", {0, 10, 0});
    auto* body = box->gameObject().addComponent<engine::Rigidbody>();
    box->refresh();
    for (int i = 0; i < 10; ++i) e.frame(0.02f);
    e.frame(0.01f);  // half-way to the next step
    const float alpha = e.time().fixedStepFraction();
    ASSERT_NEAR(alpha, 0.5f, 1e-3f);
    const float drawn = centreOf(shapes().at(0)).y;
    EXPECT_NEAR(drawn, body->interpolatedPosition(alpha).y, 1e-4f);
    EXPECT_GT(drawn, box->transform().position().y + 1e-3f) << "a falling body is drawn above its latest step";

    box->transform().setPosition({3, 1, 0});  // a reset: drawn where it is, not slid there
    expectNear(centreOf(shapes().at(0)), Vector3{3, 1, 0}, "after a teleport");
}

}  // namespace

namespace shadow_texels {

using render::casterTexels;
using render::Mat4;
using render::ShadowTexels;

DrawShape box(const Vector3& at, const Vector3& size, float alpha = 1) {
    DrawShape d;
    d.model = Mat4::translation(at) * Mat4::scale(size);
    d.color = {1, 1, 1, alpha};
    return d;
}

// A light looking straight down over a 20 m square: texel (x, y) of a 200-texel map is 10 cm square.
const Mat4 kDown = Mat4::orthographic(-10, 10, -10, 10, 1, 100) *
                   Mat4::view({0, 50, 0}, engine::Quaternion::euler(90, 0, 0));

TEST(ShadowTexelsTest, CoverWhatTheCastersCoverAndNothingElse) {
    // A 2 m cube 5 m off the centre along x covers 20 texels across, plus the margin for rounding.
    const ShadowTexels one = casterTexels({box({5, 1, 0}, {2, 2, 2})}, kDown, 200);
    const Vector3 lo = kDown.transformPoint({4, 1, -1}), hi = kDown.transformPoint({6, 1, 1});
    const auto texel = [](float clip) { return (clip * 0.5f + 0.5f) * 200; };
    EXPECT_LE(one.x0, std::min(texel(lo.x), texel(hi.x)));
    EXPECT_GE(one.x1, std::max(texel(lo.x), texel(hi.x)));
    EXPECT_LE(one.y0, std::min(texel(lo.y), texel(hi.y)));
    EXPECT_GE(one.y1, std::max(texel(lo.y), texel(hi.y)));
    EXPECT_LE(one.x1 - one.x0, 24);
    EXPECT_LE(one.y1 - one.y0, 24);

    // Ground slabs and see-through shapes cast nothing; a shape larger than the map is clamped to it.
    EXPECT_TRUE(casterTexels({}, kDown, 200).empty());
    EXPECT_TRUE(casterTexels({box({0, 0, 0}, {40, 0.1f, 40}), box({0, 1, 0}, {2, 2, 2}, 0.5f)}, kDown, 200).empty());
    const ShadowTexels all = casterTexels({box({0, 1, 0}, {50, 2, 50})}, kDown, 200);
    EXPECT_EQ(all.x0, 0);
    EXPECT_EQ(all.y0, 0);
    EXPECT_EQ(all.x1, 200);
    EXPECT_EQ(all.y1, 200);

    // A mesh counts by its points.
    const std::vector<Vector3> points{{-1, 0, -1}, {1, 0, -1}, {0, 3, 1}};
    DrawShape mesh;
    mesh.model = Mat4::translation({-5, 0, 0});
    mesh.mesh.owner = &points;
    mesh.mesh.points = &points;
    const ShadowTexels m = casterTexels({mesh}, kDown, 200);
    EXPECT_FALSE(m.empty());
    EXPECT_LE(m.x1 - m.x0, 24);
    EXPECT_LE(m.y1 - m.y0, 24);
    EXPECT_TRUE(m.x1 <= one.x0 || one.x1 <= m.x0 || m.y1 <= one.y0 || one.y1 <= m.y0) << "10 m apart";

    // Two rectangles joined hold both; joining an empty one changes nothing.
    const ShadowTexels both = one.joined(m);
    EXPECT_EQ(both.x0, std::min(one.x0, m.x0));
    EXPECT_EQ(both.x1, std::max(one.x1, m.x1));
    EXPECT_EQ(one.joined({}).x0, one.x0);
    EXPECT_EQ(ShadowTexels{}.joined(one).x1, one.x1);
}

TEST(ShadowTexelsTest, ReceiversAreWhatTheCameraCanSee) {
    // A camera 1 m up at the map's centre looking along +z over a 20 m floor sees the half in front.
    const Mat4 camera = Mat4::perspective(60, 16.0f / 9, 0.1f, 1000) * Mat4::view({0, 1, 0}, engine::Quaternion::identity());
    const DrawShape floor = box({0, -0.05f, 0}, {20, 0.1f, 20});
    const ShadowTexels seen = render::receiverTexels({floor}, camera, kDown, 200);
    const auto texelOf = [](const Vector3& p) {
        const Vector3 c = kDown.transformPoint(p);
        return std::pair{static_cast<int>((c.x * 0.5f + 0.5f) * 200), static_cast<int>((c.y * 0.5f + 0.5f) * 200)};
    };
    const auto inside = [&](const Vector3& p) {
        const auto [x, y] = texelOf(p);
        return x >= seen.x0 && x < seen.x1 && y >= seen.y0 && y < seen.y1;
    };
    EXPECT_TRUE(inside({0, 0, 5}));
    EXPECT_TRUE(inside({-9, 0, 9}));
    EXPECT_TRUE(inside({0, 0, 2.5f}));  // the nearest floor in view is 1.7 m ahead
    EXPECT_FALSE(inside({0, 0, -5}));
    EXPECT_LT((seen.x1 - seen.x0) * (seen.y1 - seen.y0), 200 * 200 * 6 / 10);
    // Nothing in view: no lookup can happen.
    EXPECT_TRUE(render::receiverTexels({box({0, 0, -8}, {2, 2, 2})}, camera, kDown, 200).empty());
    EXPECT_TRUE(render::receiverTexels({}, camera, kDown, 200).empty());
    // Casters limited to what is seen: the one behind the camera is left out.
    const ShadowTexels cast = render::casterTexels({box({0, 1, -5}, {2, 2, 2})}, kDown, 200);
    EXPECT_FALSE(cast.empty());
    EXPECT_TRUE(cast.within(seen).empty());
    EXPECT_FALSE(render::casterTexels({box({0, 1, 5}, {2, 2, 2})}, kDown, 200).within(seen).empty());
}

}  // namespace shadow_texels
