// Sections: shaders · set-up · shapes of the world · drawing.

#include "platform/render/world_painter.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <epoxy/gl.h>

#include "platform/components/camera/camera.h"
#include "platform/components/physics/physics_collider.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/components/physics/wheel_collider.h"
#include "platform/components/visual/visual_shape.h"
#include "platform/engine/engine.h"

namespace render {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

// ---------------------------------------------------------------- shaders
namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel, uViewProj, uLightViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld; out vec3 vNormal; out vec2 vUv; out vec4 vLight;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
})";

const char* kLitFragment = R"(#version 330 core
in vec3 vWorld; in vec3 vNormal; in vec2 vUv; in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uToLight, uCameraPos, uFogColor;
uniform float uFogDensity;
uniform int uShadows, uTextured;
uniform vec2 uTexOffset;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float shadowAt() {
    if (uShadows == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    // One lookup: the map's linear filter compares the four nearest texels and blends them, which
    // softens the edge as four separate taps did at a quarter of the cost on a software renderer.
    return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
}
void main() {
    vec3 n = normalize(vNormal);
    // Faces are lit from the side they are seen from, whatever order a mesh lists its corners in.
    if (dot(n, uCameraPos - vWorld) < 0.0) n = -n;
    // Faces turned from the light are in their own shade: no shadow lookup for them.
    float facing = max(dot(n, uToLight), 0.0);
    float diffuse = facing > 0.0 ? facing * shadowAt() : 0.0;
    vec3 base = uColor.rgb;
    if (uTextured != 0) {
        vec2 uv = vUv + uTexOffset;
        float check = mod(floor(uv.x * 2.0) + floor(uv.y * 2.0), 2.0);
        base *= 0.82 + 0.18 * check;
    }
    vec3 sky = vec3(0.55, 0.65, 0.8);
    vec3 ambient = mix(vec3(0.32, 0.3, 0.28), sky * 0.55, n.y * 0.5 + 0.5);
    vec3 lit = base * (ambient + vec3(1.0, 0.96, 0.88) * diffuse * 0.85);
    float d = length(vWorld - uCameraPos);
    float fd = d * uFogDensity;
    float fog = 1.0 - exp(-fd * fd);
    fragColor = vec4(mix(lit, uFogColor, clamp(fog, 0.0, 1.0)), uColor.a);
})";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel, uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); })";

const char* kDepthFragment = R"(#version 330 core
void main() {})";

const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
    // The sky's view has the camera at the origin, so the far point under a pixel is the direction
    // of its ray; it changes linearly across the screen and is interpolated instead of found per pixel.
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w;
    // On the far plane: drawn after the shapes, only where none of them is.
    gl_Position = vec4(p, 1.0, 1.0);
})";

// The hash of the sky's value noise, baked into the lattice texture once.
const char* kSkyHash = "float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }\n";

const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTint, uToLight;
uniform vec2 uTurn;  // cosine and sine of the sky's rotation
uniform sampler2D uLattice;
out vec4 fragColor;
// Value noise: the lattice texture holds hash() of the integer points around the origin, and its
// linear filter blends the four corners with the smoothed weights, one lookup for four hashes.
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return texture(uLattice, (i + f + vec2(64.5)) / 128.0).r;
}
void main() {
    vec3 dir = normalize(vRay);
    float h = clamp(dir.y, -1.0, 1.0);
    vec3 zenith = vec3(0.26, 0.5, 0.9), horizon = vec3(0.78, 0.87, 0.97), ground = vec3(0.55, 0.6, 0.62);
    vec3 c = h > 0.0 ? mix(horizon, zenith, pow(h, 0.6)) : mix(horizon, ground, min(-h * 4.0, 1.0));
    // Clouds turn with the sky's rotation.
    vec3 r = vec3(uTurn.x * dir.x - uTurn.y * dir.z, dir.y, uTurn.y * dir.x + uTurn.x * dir.z);
    if (r.y > 0.02) {
        vec2 uv = r.xz / (r.y + 0.15) * 1.6;
        float n = noise(uv) * 0.6 + noise(uv * 2.3) * 0.3 + noise(uv * 5.1) * 0.1;
        c = mix(c, vec3(1.0), smoothstep(0.55, 0.8, n) * 0.75 * smoothstep(0.02, 0.2, r.y));
    }
    float sun = max(dot(dir, uToLight), 0.0);
    c += vec3(1.0, 0.9, 0.7) * pow(sun, 400.0) * 2.0;
    fragColor = vec4(c * uTint, 1.0);
})";

// Bakes the lattice: texel (x, y) holds hash(x - 64, y - 64). Clouds only look up |p| < 50.
const char* kLatticeVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
    gl_Position = vec4(p, 0.0, 1.0);
})";
const char* kLatticeFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(hash(floor(gl_FragCoord.xy) - 64.0), 0.0, 0.0, 1.0); }
)";
constexpr int kLatticeSize = 128;

constexpr float kShadowRadius = 45.0f;

}  // namespace

// ---------------------------------------------------------------- set-up

WorldPainter::~WorldPainter() {
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (latticeTex_) glDeleteTextures(1, &latticeTex_);
    releaseScaledTarget();
}

void WorldPainter::releaseScaledTarget() {
    if (scaledColor_ || scaledDepth_) {
        const GLuint rb[2] = {scaledColor_, scaledDepth_};
        glDeleteRenderbuffers(2, rb);
    }
    if (scaledFbo_) glDeleteFramebuffers(1, &scaledFbo_);
    scaledFbo_ = scaledColor_ = scaledDepth_ = 0;
    scaledWidth_ = scaledHeight_ = 0;
}

bool WorldPainter::useScaledTarget(int width, int height) {
    if (!scaledFbo_ || width != scaledWidth_ || height != scaledHeight_) {
        releaseScaledTarget();
        GLuint rb[2] = {0, 0};
        glGenFramebuffers(1, &scaledFbo_);
        glGenRenderbuffers(2, rb);
        scaledColor_ = rb[0];
        scaledDepth_ = rb[1];
        glBindRenderbuffer(GL_RENDERBUFFER, scaledColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaledColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            releaseScaledTarget();
            return false;
        }
        scaledWidth_ = width;
        scaledHeight_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
    return true;
}

engine::Status WorldPainter::bakeLattice() {
    GlProgram bake;
    const std::string fragment = std::string("#version 330 core\n") + kSkyHash + kLatticeFragment;
    if (auto built = bake.build(kLatticeVertex, fragment.c_str()); !built) return built;
    glGenTextures(1, &latticeTex_);
    glBindTexture(GL_TEXTURE_2D, latticeTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, kLatticeSize, kLatticeSize, 0, GL_RED, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, latticeTex_, 0);
    engine::Status drawn;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, kLatticeSize, kLatticeSize);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        bake.use();
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    } else {
        drawn = engine::fail("the sky's noise lattice cannot be drawn");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return drawn;
}

engine::Status WorldPainter::init(const WorldSettings& settings) {
    settings_ = settings;
    if (auto built = lit_.build(kLitVertex, kLitFragment); !built) return built;
    if (auto built = depth_.build(kDepthVertex, kDepthFragment); !built) return built;
    if (auto built = sky_.build(kSkyVertex, kSkyFragment); !built) return built;
    meshes_.upload();
    glGenVertexArrays(1, &skyVao_);
    if (auto baked = bakeLattice(); !baked) return engine::fail("sky: " + baked.error());
    if (settings_.shadows) {
        glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, settings_.shadowMapSize, settings_.shadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete) {
            // The whole map starts cleared; each frame then clears only what was drawn (see paint).
            glViewport(0, 0, settings_.shadowMapSize, settings_.shadowMapSize);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        shadowDrawn_ = {};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) settings_.shadows = false;
    }
    return engine::okStatus();
}

// ---------------------------------------------------------------- shapes of the world

namespace {

/// The offset that moves what is drawn under a body from where its latest fixed step left it to where
/// it stands between its last two steps, so bodies glide at any frame rate. A body that gameplay moved
/// since its step (a reset, a teleport) is drawn where it is now.
Mat4 interpolation(const engine::Rigidbody* body, float alpha) {
    if (!body || !body->isActiveAndEnabled() || !body->inWorld() || alpha >= 1) return Mat4::identity();
    const engine::Transform& t = body->transform();
    const Vector3 latest = body->interpolatedPosition(1);
    const Quaternion latestRot = body->interpolatedRotation(1);
    if ((t.position() - latest).sqrMagnitude() > 1e-6f || std::fabs(Quaternion::dot(t.rotation(), latestRot)) < 0.99999f)
        return Mat4::identity();
    const Mat4 now = Mat4::translation(latest) * Mat4::rotation(latestRot);
    const Mat4 then = Mat4::translation(body->interpolatedPosition(alpha)) * Mat4::rotation(body->interpolatedRotation(alpha));
    return then * now.inverse();
}

/// The rotation that turns a shape standing along y onto the collider's axis.
Mat4 axisTurn(engine::ColliderAxis axis) {
    switch (axis) {
        case engine::ColliderAxis::X: return Mat4::rotation(Quaternion::euler(0, 0, 90));
        case engine::ColliderAxis::Z: return Mat4::rotation(Quaternion::euler(90, 0, 0));
        default: return Mat4::identity();
    }
}

/// A capsule standing along y in `base`: a cylinder between two half-spheres, `dx` by `dz` across and
/// `height` tall with the caps (never less than its width).
void addCapsule(std::vector<DrawShape>& out, const DrawShape& look, const Mat4& base, float dx, float height, float dz) {
    const float cap = std::min(dx, dz);
    const float body = std::max(0.0f, height - cap);
    DrawShape d = look;
    d.kind = engine::ShapeKind::Cylinder;
    d.model = base * Mat4::scale({dx, body, dz});
    if (body > 0) out.push_back(d);
    d.kind = engine::ShapeKind::Sphere;
    for (const float end : {-0.5f, 0.5f}) {
        d.model = base * Mat4::translation({0, end * body, 0}) * Mat4::scale({dx, cap, dz});
        out.push_back(d);
    }
}

/// Which objects visual shapes give a look: those holding an active visual shape (`own`), and those
/// with one on themselves or any object below them (`below`).
struct VisualOwners {
    std::set<const engine::GameObject*> own, below;
};

VisualOwners visualOwners(engine::Engine& engine) {
    VisualOwners v;
    for (engine::VisualShape* s : engine.findObjectsOfType<engine::VisualShape>()) {
        if (!s->isActiveAndEnabled()) continue;
        v.own.insert(&s->gameObject());
        for (const engine::Transform* t = &s->transform(); t; t = t->parent())
            if (!v.below.insert(&t->gameObject()).second) break;
    }
    return v;
}

}  // namespace

void WorldPainter::addColliders(engine::Engine& engine, float alpha, std::vector<DrawShape>& out) {
    const VisualOwners visuals = visualOwners(engine);
    std::map<const engine::Rigidbody*, Mat4> offsets;
    for (engine::PhysicsCollider* c : engine.findObjectsOfType<engine::PhysicsCollider>()) {
        // Logic volumes (checkpoints, finish areas) stay unseen; a trigger with a material is meant to be
        // seen (water).
        if (!c->isActiveAndEnabled() || (c->isTrigger && !c->material)) continue;
        // Visual shapes on the collider's object, or anywhere on the body it is part of (a bike, a car),
        // already draw it. A static collider with visual children (lane paint on a road) is still drawn.
        const engine::Rigidbody* body = c->owningBody();
        if (visuals.own.count(&c->gameObject()) || (body && visuals.below.count(&body->gameObject()))) continue;
        auto [off, fresh] = offsets.try_emplace(body, Mat4::identity());
        if (fresh) off->second = interpolation(body, alpha);

        const engine::ColliderShape shape = c->shape();
        const engine::ColliderPose pose = c->worldPose();
        const Vector3 sc{std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
        // Round shapes scale by the largest axis, as the physics world builds them.
        const float k = std::max({sc.x, sc.y, sc.z});
        const Vector3 centre = pose.position + pose.rotation * Vector3::scale(shape.center, pose.scale);
        const Mat4 placed = off->second * Mat4::translation(centre) * Mat4::rotation(pose.rotation);

        DrawShape d;
        d.color = c->material ? c->material->color : Color{0.55f, 0.56f, 0.58f, 1};
        if (c->material) {
            d.textureOffset = c->material->mainTextureOffset;
            d.textured = !c->material->mainTexture.empty();
        }
        const float r2 = shape.radius * 2 * k;
        switch (shape.kind) {
            case engine::ColliderShapeKind::Box:
                d.kind = engine::ShapeKind::Box;
                d.model = placed * Mat4::scale(Vector3::scale(shape.size, sc));
                out.push_back(d);
                break;
            case engine::ColliderShapeKind::Sphere:
                d.kind = engine::ShapeKind::Sphere;
                d.model = placed * Mat4::scale({r2, r2, r2});
                out.push_back(d);
                break;
            case engine::ColliderShapeKind::Cylinder:
                d.kind = engine::ShapeKind::Cylinder;
                d.model = placed * axisTurn(shape.axis) * Mat4::scale({r2, shape.height * k, r2});
                out.push_back(d);
                break;
            case engine::ColliderShapeKind::Capsule:
                addCapsule(out, d, placed * axisTurn(shape.axis), r2, std::max(shape.height * k, r2), r2);
                break;
            case engine::ColliderShapeKind::ConvexHull:
            case engine::ColliderShapeKind::Mesh:
                if (!shape.points || shape.points->empty()) break;
                d.mesh.owner = c;
                d.mesh.points = shape.points;
                d.mesh.triangles = shape.triangles;
                d.mesh.convexHull = shape.kind == engine::ColliderShapeKind::ConvexHull;
                d.mesh.key = meshKey(shape.points, shape.triangles);
                // The points are in the object's space around its origin: the centre offset moves them.
                d.model = placed * Mat4::scale(pose.scale);
                if (shape.points->size() <= 4096) {
                    float lo = (*shape.points)[0].y, hi = lo;
                    for (const Vector3& p : *shape.points) {
                        lo = std::min(lo, p.y);
                        hi = std::max(hi, p.y);
                    }
                    d.flatMesh = (hi - lo) * sc.y < 0.06f;
                }
                out.push_back(d);
                break;
        }
    }
}

void WorldPainter::addVisualShapes(engine::Engine& engine, float alpha, std::vector<DrawShape>& out) {
    std::map<const engine::Rigidbody*, Mat4> offsets;
    for (auto& [_, w] : wheels_) w.seen = false;
    for (engine::VisualShape* s : engine.findObjectsOfType<engine::VisualShape>()) {
        if (!s->isActiveAndEnabled()) continue;
        const engine::Transform& t = s->transform();
        DrawShape d;
        d.kind = s->shape;
        Quaternion rot = t.rotation();
        Vector3 pos = t.position();
        if (s->shape == engine::ShapeKind::Wheel) {
            // On a wheel collider's object the wheel hangs where the suspension holds it, steered.
            if (const auto* wc = s->gameObject().getComponent<engine::WheelCollider>(); wc && wc->isActiveAndEnabled()) {
                Quaternion unused;
                wc->getWorldPose(pos, unused);
                rot = rot * Quaternion::euler(0, wc->steerAngle, 0);
            }
            // Roll by the distance the wheel moved along its heading.
            const engine::GameObject* key = &s->gameObject();
            auto [it, fresh] = wheels_.try_emplace(key, WheelState{pos, 0, true});
            WheelState& w = it->second;
            w.seen = true;
            if (!fresh) {
                const Vector3 moved = pos - w.lastPosition;
                const float radius = std::max(0.01f, s->size.y * 0.5f * t.lossyScale().y);
                const float along = Vector3::dot(moved, rot * Vector3::forward());
                if (moved.magnitude() < 5.0f) w.angle = std::fmod(w.angle + along / radius * engine::mathf::kRad2Deg, 360.0f);
                w.lastPosition = pos;
            }
            rot = rot * Quaternion::angleAxis(w.angle, Vector3::right());
        }
        const engine::Rigidbody* body = s->gameObject().getComponentInParent<engine::Rigidbody>();
        auto [off, fresh] = offsets.try_emplace(body, Mat4::identity());
        if (fresh) off->second = interpolation(body, alpha);
        const Mat4 placed = off->second * Mat4::trs(pos, rot, t.lossyScale()) * Mat4::translation(s->center);
        d.color = s->color;
        if (s->material) {
            const Color& m = s->material->color;
            d.color = {d.color.r * m.r, d.color.g * m.g, d.color.b * m.b, d.color.a * m.a};
            d.textureOffset = s->material->mainTextureOffset;
            d.textured = !s->material->mainTexture.empty();
        }
        if (s->shape == engine::ShapeKind::Capsule) {
            addCapsule(out, d, placed, s->size.x, s->size.y, s->size.z);
            continue;
        }
        d.model = placed * Mat4::scale(s->size);
        out.push_back(d);
    }
    std::erase_if(wheels_, [](const auto& kv) { return !kv.second.seen; });
}

std::vector<DrawShape> WorldPainter::collect(engine::Engine& engine) {
    std::vector<DrawShape> out;
    const float alpha = engine.time().fixedStepFraction();
    addColliders(engine, alpha, out);
    addVisualShapes(engine, alpha, out);
    return out;
}

// ---------------------------------------------------------------- drawing

namespace {

/// R * S^-1 of a model matrix T * R * S: the normal matrix without a full inverse.
std::array<float, 9> normalMatrix(const Mat4& m) {
    std::array<float, 9> n{};
    for (int c = 0; c < 3; ++c) {
        const float len2 = m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c);
        const float k = len2 > 1e-12f ? 1.0f / len2 : 0.0f;
        for (int r = 0; r < 3; ++r) n[static_cast<size_t>(c * 3 + r)] = m.at(r, c) * k;
    }
    return n;
}

struct CameraPose {
    Vector3 position{0, 5, -10};
    Quaternion rotation = Quaternion::euler(20, 0, 0);
    float fov = 60, nearZ = 0.1f, farZ = 1000;
};

CameraPose cameraPose(engine::Engine& engine) {
    CameraPose p;
    // The drawn camera: the active one tagged MainCamera, else the last active one in scene order,
    // else the MainCamera-tagged object with the defaults.
    const engine::Camera* drawn = nullptr;
    for (engine::Camera* c : engine.findObjectsOfType<engine::Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!drawn || !drawn->gameObject().compareTag("MainCamera")) drawn = c;
    }
    const engine::GameObject* go = nullptr;
    if (drawn) {
        go = &drawn->gameObject();
        p.fov = std::clamp(drawn->fieldOfView, 1.0f, 179.0f);
        p.nearZ = std::max(0.001f, drawn->nearClip);
        p.farZ = std::max(p.nearZ * 2, drawn->farClip);
    } else {
        go = engine.findWithTag("MainCamera");
    }
    if (go) {
        p.position = go->transform().position();
        p.rotation = go->transform().rotation();
    }
    return p;
}

}  // namespace

namespace {

/// A flat slab (ground, floor, road, paint) that casts no shadow worth drawing: thinner than 25 cm
/// and wider than 8 m, or thinner than 6 cm. Leaving these out of the shadow map saves most of its fill.
bool flatReceiver(const DrawShape& s) {
    if (s.mesh.owner) return s.flatMesh;
    const auto extent = [&](int row) {
        return std::fabs(s.model.at(row, 0)) + std::fabs(s.model.at(row, 1)) + std::fabs(s.model.at(row, 2));
    };
    const float h = extent(1), w = std::max(extent(0), extent(2));
    return h < 0.06f || (h < 0.25f && w > 8.0f);
}

}  // namespace

namespace {

/// Calls f(model, p) for points p in the shape's own space whose hull holds it: a mesh's points, or
/// the corners of the unit cube that every unit shape lies within.
template <class F>
void forEachCorner(const DrawShape& s, F&& f) {
    if (s.mesh.owner) {
        if (s.mesh.points)
            for (const Vector3& p : *s.mesh.points) f(s.model, p);
        return;
    }
    for (int corner = 0; corner < 8; ++corner)
        f(s.model, Vector3{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f});
}

/// The texels of a size x size map under the clip-space rectangle lo..hi, a texel more on each side
/// for the rasteriser's rounding and the filtered lookup's neighbours; empty when lo > hi.
ShadowTexels texelsOf(const float lo[2], const float hi[2], int size) {
    ShadowTexels t;
    if (lo[0] > hi[0] || lo[1] > hi[1]) return t;
    const auto texel = [&](float c, float more) {
        const float v = std::floor((std::clamp(c, -2.0f, 2.0f) * 0.5f + 0.5f) * static_cast<float>(size)) + more;
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size)));
    };
    t.x0 = texel(lo[0], -1), t.y0 = texel(lo[1], -1);
    t.x1 = texel(hi[0], 2), t.y1 = texel(hi[1], 2);
    return t;
}

}  // namespace

ShadowTexels casterTexels(const std::vector<DrawShape>& shapes, const Mat4& lightViewProj, int size) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    const auto add = [&](const Mat4& toClip, const Vector3& p) {
        const Vector3 c = toClip.transformPoint(p);
        lo[0] = std::min(lo[0], c.x), hi[0] = std::max(hi[0], c.x);
        lo[1] = std::min(lo[1], c.y), hi[1] = std::max(hi[1], c.y);
    };
    for (const DrawShape& s : shapes) {
        if (s.translucent() || flatReceiver(s)) continue;
        const Mat4 toClip = lightViewProj * s.model;
        forEachCorner(s, [&](const Mat4&, const Vector3& p) { add(toClip, p); });
    }
    return texelsOf(lo, hi, size);
}

ShadowTexels receiverTexels(const std::vector<DrawShape>& shapes, const Mat4& viewProj, const Mat4& lightViewProj,
                            int size) {
    // Every lookup is made at a drawn pixel: a point seen by the camera on some shape, so inside both
    // the camera's frustum and the box around all shapes. Their intersection is convex; its corners
    // are the corners of each inside the other and the points where the edges of each cross the
    // faces of the other, and the rectangle around those holds it.
    Vector3 boxLo{1e30f, 1e30f, 1e30f}, boxHi{-1e30f, -1e30f, -1e30f};
    const auto grow = [&](const Vector3& p) {
        boxLo = {std::min(boxLo.x, p.x), std::min(boxLo.y, p.y), std::min(boxLo.z, p.z)};
        boxHi = {std::max(boxHi.x, p.x), std::max(boxHi.y, p.y), std::max(boxHi.z, p.z)};
    };
    for (const DrawShape& s : shapes) forEachCorner(s, [&](const Mat4& model, const Vector3& p) { grow(model.transformPoint(p)); });
    if (boxLo.x > boxHi.x) return {};
    const float pad = 0.01f;
    boxLo = boxLo - Vector3{pad, pad, pad};
    boxHi = boxHi + Vector3{pad, pad, pad};

    // The frustum's planes (a . p + d >= 0 inside) and corners, from the camera's matrix.
    std::array<std::array<float, 4>, 6> planes{};
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const float sign = i % 2 ? -1.0f : 1.0f;
        for (int c = 0; c < 4; ++c) planes[static_cast<size_t>(i)][static_cast<size_t>(c)] = viewProj.at(3, c) + sign * viewProj.at(row, c);
    }
    const auto inFrustum = [&](const Vector3& p) {
        for (const auto& q : planes) {
            const float scale = std::fabs(q[0]) + std::fabs(q[1]) + std::fabs(q[2]);
            if (q[0] * p.x + q[1] * p.y + q[2] * p.z + q[3] < -1e-4f * scale * (1 + p.magnitude())) return false;
        }
        return true;
    };
    const auto inBox = [&](const Vector3& p) {
        return p.x >= boxLo.x && p.x <= boxHi.x && p.y >= boxLo.y && p.y <= boxHi.y && p.z >= boxLo.z && p.z <= boxHi.z;
    };
    const Mat4 inverse = viewProj.inverse();
    std::array<Vector3, 8> frustum{}, box{};
    for (int i = 0; i < 8; ++i) {
        frustum[static_cast<size_t>(i)] = inverse.transformPoint({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
        box[static_cast<size_t>(i)] = {i & 1 ? boxHi.x : boxLo.x, i & 2 ? boxHi.y : boxLo.y, i & 4 ? boxHi.z : boxLo.z};
    }
    // The twelve edges of a cube's corners numbered by their bits: pairs differing in one bit.
    std::vector<std::pair<int, int>> edges;
    for (int a = 0; a < 8; ++a)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(a & bit)) edges.emplace_back(a, a | bit);

    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    const auto add = [&](const Vector3& p) {
        const Vector3 c = lightViewProj.transformPoint(p);
        lo[0] = std::min(lo[0], c.x), hi[0] = std::max(hi[0], c.x);
        lo[1] = std::min(lo[1], c.y), hi[1] = std::max(hi[1], c.y);
    };
    // Clips the segment a-b to the half-spaces n . p + d >= 0 and adds what is left of it.
    const auto clipped = [&](const Vector3& a, const Vector3& b, const auto& halfSpaces) {
        float t0 = 0, t1 = 1;
        for (const auto& [n, d] : halfSpaces) {
            const float fa = Vector3::dot(n, a) + d, fb = Vector3::dot(n, b) + d;
            if (fa < 0 && fb < 0) return;
            if (fa < 0) t0 = std::max(t0, fa / (fa - fb));
            else if (fb < 0) t1 = std::min(t1, fa / (fa - fb));
            if (t0 > t1) return;
        }
        add(a + (b - a) * t0);
        add(a + (b - a) * t1);
    };
    std::vector<std::pair<Vector3, float>> boxFaces{{{1, 0, 0}, -boxLo.x}, {{-1, 0, 0}, boxHi.x}, {{0, 1, 0}, -boxLo.y},
                                                    {{0, -1, 0}, boxHi.y}, {{0, 0, 1}, -boxLo.z}, {{0, 0, -1}, boxHi.z}};
    std::vector<std::pair<Vector3, float>> frustumFaces;
    for (const auto& q : planes) frustumFaces.push_back({{q[0], q[1], q[2]}, q[3]});
    for (int i = 0; i < 8; ++i) {
        if (inBox(frustum[static_cast<size_t>(i)])) add(frustum[static_cast<size_t>(i)]);
        if (inFrustum(box[static_cast<size_t>(i)])) add(box[static_cast<size_t>(i)]);
    }
    for (const auto& [a, b] : edges) {
        clipped(frustum[static_cast<size_t>(a)], frustum[static_cast<size_t>(b)], boxFaces);
        clipped(box[static_cast<size_t>(a)], box[static_cast<size_t>(b)], frustumFaces);
    }
    return texelsOf(lo, hi, size);
}

void WorldPainter::drawShapes(const std::vector<DrawShape>& shapes, GlProgram& program, bool colour, bool translucent) {
    for (const DrawShape& s : shapes) {
        if (s.translucent() != translucent) continue;
        if (!colour && flatReceiver(s)) continue;
        glUniformMatrix4fv(program.uniform("uModel"), 1, GL_FALSE, s.model.data());
        if (colour) {
            const auto n = normalMatrix(s.model);
            glUniformMatrix3fv(program.uniform("uNormalMatrix"), 1, GL_FALSE, n.data());
            glUniform4f(program.uniform("uColor"), s.color.r, s.color.g, s.color.b, s.color.a);
            glUniform1i(program.uniform("uTextured"), s.textured ? 1 : 0);
            glUniform2f(program.uniform("uTexOffset"), s.textureOffset.x, s.textureOffset.y);
        }
        if (s.mesh.owner) meshes_.draw(s.mesh);
        else meshes_.draw(s.kind);
    }
}

void WorldPainter::paint(engine::Engine& engine, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    const CameraPose cam = cameraPose(engine);
    const Mat4 view = Mat4::view(cam.position, cam.rotation);
    const Mat4 proj = Mat4::perspective(cam.fov, static_cast<float>(width) / static_cast<float>(height), cam.nearZ, cam.farZ);
    viewProj_ = proj * view;
    const Vector3 toLight = Vector3(-0.45f, 0.8f, -0.4f).normalized();

    Color tint = Color::white();
    float rotation = 0;
    if (const engine::MaterialRef& sky = engine.materials().skybox) {
        tint = sky->color;
        rotation = sky->getFloat("_Rotation");
    }
    const Color fog{0.78f * tint.r, 0.87f * tint.g, 0.97f * tint.b, 1};

    std::vector<DrawShape> shapes = collect(engine);

    // At a reduced resolution the world goes to a smaller framebuffer, stretched over the target at
    // the end.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const int fullWidth = width, fullHeight = height;
    const float scale = std::clamp(settings_.resolutionScale, 0.25f, 1.0f);
    bool scaled = false;
    if (scale < 0.999f) {
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
        if (useScaledTarget(w, h)) {
            scaled = true;
            width = w;
            height = h;
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        }
    }

    // Shadow map: an orthographic light frustum around the part of the world in front of the camera.
    const Vector3 focus = cam.position + (cam.rotation * Vector3::forward()) * (kShadowRadius * 0.5f);
    const Mat4 lightView = Mat4::view(focus + toLight * 100.0f, Quaternion::lookRotation(-toLight));
    const Mat4 lightProj = Mat4::orthographic(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1, 250);
    const Mat4 lightViewProj = lightProj * lightView;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);  // the one drawn into: the target or the scaled one
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (settings_.shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, settings_.shadowMapSize, settings_.shadowMapSize);
        // Clearing the whole map is a large share of a software renderer's frame. The map is cleared
        // once when made; after that only the texels where the casters fall on what the camera sees
        // are drawn, and those and last frame's are cleared, so every other texel keeps the cleared
        // depth and each lookup gives what a full clear would.
        const ShadowTexels now = casterTexels(shapes, lightViewProj, settings_.shadowMapSize)
                                     .within(receiverTexels(shapes, viewProj_, lightViewProj, settings_.shadowMapSize));
        const ShadowTexels stale = now.joined(shadowDrawn_);
        glEnable(GL_SCISSOR_TEST);
        if (!stale.empty()) {
            glScissor(stale.x0, stale.y0, stale.x1 - stale.x0, stale.y1 - stale.y0);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        if (!now.empty()) {
            glScissor(now.x0, now.y0, now.x1 - now.x0, now.y1 - now.y0);
            depth_.use();
            glUniformMatrix4fv(depth_.uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj.data());
            // Translucent shapes (water) cast no shadow.
            drawShapes(shapes, depth_, false, false);
        }
        glDisable(GL_SCISSOR_TEST);
        shadowDrawn_ = now;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    }
    glViewport(0, 0, width, height);
    glClearColor(fog.r, fog.g, fog.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Near shapes first, so the depth test spares the shading of what they hide.
    const auto distance = [&](const DrawShape& s) {
        const Vector3 p{s.model.at(0, 3), s.model.at(1, 3), s.model.at(2, 3)};
        return (p - cam.position).sqrMagnitude();
    };
    std::stable_sort(shapes.begin(), shapes.end(),
                     [&](const DrawShape& a, const DrawShape& b) { return distance(a) < distance(b); });
    lit_.use();
    glUniformMatrix4fv(lit_.uniform("uViewProj"), 1, GL_FALSE, viewProj_.data());
    glUniformMatrix4fv(lit_.uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj.data());
    glUniform3f(lit_.uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    glUniform3f(lit_.uniform("uCameraPos"), cam.position.x, cam.position.y, cam.position.z);
    glUniform3f(lit_.uniform("uFogColor"), fog.r, fog.g, fog.b);
    glUniform1f(lit_.uniform("uFogDensity"), settings_.fogDensity);
    glUniform1i(lit_.uniform("uShadows"), settings_.shadows ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glUniform1i(lit_.uniform("uShadowMap"), 1);
    drawShapes(shapes, lit_, true, false);

    // The sky where no shape is: on the far plane, without writing depth, so only its visible pixels
    // are shaded.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    sky_.use();
    const Mat4 skyView = Mat4::view({0, 0, 0}, cam.rotation);
    const Mat4 invSky = (proj * skyView).inverse();
    glUniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE, invSky.data());
    glUniform3f(sky_.uniform("uTint"), tint.r, tint.g, tint.b);
    glUniform3f(sky_.uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    const float turn = rotation * engine::mathf::kDeg2Rad;
    glUniform2f(sky_.uniform("uTurn"), std::cos(turn), std::sin(turn));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, latticeTex_);
    glUniform1i(sky_.uniform("uLattice"), 2);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    lit_.use();
    // Then the translucent ones, far to near, blended over what is behind them without hiding it.
    std::reverse(shapes.begin(), shapes.end());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawShapes(shapes, lit_, true, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    meshes_.dropUnused();
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        glBlitFramebuffer(0, 0, width, height, 0, 0, fullWidth, fullHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, fullWidth, fullHeight);
    }
}

}  // namespace render
