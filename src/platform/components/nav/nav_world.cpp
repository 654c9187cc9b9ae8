/*
 * Gives a scene its navigation mesh on first need and moves the enabled agents over it as one
 * Detour crowd. The mesh is read from a file or baked from static colliders, and the crowd is
 * built on that mesh, so the crowd is freed first whenever the mesh goes. Agents are only
 * registered when enabled; frame() lets them join, sets their speed limits, steps the crowd once
 * and copies the results back to their objects. An agent's crowdIndex_ ties it to its crowd slot
 * and is -1 while it waits. Its destination outlives the slot, so it is sent again on each join.
 */
#include "platform/components/nav/nav_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/components/nav/nav_mesh_agent.h"
#include "platform/components/physics/physics_collider.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/engine/engine.h"

namespace engine {

namespace {

// The crowd is initialised for agents up to this radius, so join() clamps larger ones to it.
constexpr float kMaxAgentRadius = 3;
// At 60 frames per second this is four sorts a second.
constexpr int kRangeCheckFrames = 15;  // how often agents are sorted into near and far

dtQueryFilter walkFilter() {
    dtQueryFilter f;
    f.setIncludeFlags(1);
    f.setExcludeFlags(0);
    return f;
}

// Avoidance sampling presets, cheapest first (adaptive sampling: divisions, rings, depth).
void setAvoidancePresets(dtCrowd& crowd) {
    // Starting from the crowd's own preset 0 keeps the weights and time horizon that are not set
    // below.
    dtObstacleAvoidanceParams p;
    std::memcpy(&p, crowd.getObstacleAvoidanceParams(0), sizeof p);
    // Each depth pass tries divisions × rings directions plus the centre, so the presets cost at
    // most 11, 22 and 66 samples per agent.
    const unsigned char presets[3][3] = {{5, 2, 1}, {5, 2, 2}, {7, 3, 3}};
    for (int i = 0; i < 3; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i][0];
        p.adaptiveRings = presets[i][1];
        p.adaptiveDepth = presets[i][2];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

// Rounds to two decimals to keep log lines short: 1.2345 is shown as 1.23.
std::string pointText(const Vector3& p) {
    auto n = [](float v) { return numberText(std::round(v * 100) / 100); };
    return "(" + n(p.x) + ", " + n(p.y) + ", " + n(p.z) + ")";
}

}  // namespace

struct NavWorld::Impl {
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter = walkFilter();
    // dtFreeCrowd accepts null, so this also holds when no crowd was ever made.
    ~Impl() { dtFreeCrowd(crowd); }
};

NavWorld::NavWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}
// Defined here because Impl is incomplete in the header. impl_ is declared after mesh_ and so is
// destroyed before it, which frees the crowd while its mesh still exists.
NavWorld::~NavWorld() = default;

NavWorld& NavWorld::of(Engine& engine) { return engine.module<NavWorld>(); }

// Returns to the state before configure(), except that settings_ and sceneFile_ stay. Agents stay
// registered and keep their destinations; only their slots are forgotten, since indices into a
// freed crowd mean nothing.
void NavWorld::reset() {
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->targetSent_ = false;
    }
    dtFreeCrowd(impl_->crowd);
    impl_->crowd = nullptr;
    mesh_.reset();
    meshTried_ = false;
    configured_ = false;
}

// reset() comes first because it clears configured_, which is set again below.
void NavWorld::configure(const NavSceneSettings& settings, const std::string& sceneFile) {
    reset();
    settings_ = settings;
    sceneFile_ = sceneFile;
    configured_ = true;
    configuredAt_ = engine_.sceneLoads();
}

// Notices a scene change by comparing load counts, so no one has to tell this object that the old
// scene is gone. Every path to the mesh goes through here first.
bool NavWorld::enabled() {
    if (configured_ && configuredAt_ != engine_.sceneLoads()) reset();  // a scene without navigation replaced it
    return configured_;
}

// Marking the mesh as tried keeps ensureMesh() from baking over the given one. When navigation is
// off, configure() turns it on for the current scene with the last settings. Agents join again at
// the next frame().
void NavWorld::setMesh(std::unique_ptr<NavMesh> mesh) {
    if (!enabled()) configure(settings_, sceneFile_);
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->targetSent_ = false;
    }
    dtFreeCrowd(impl_->crowd);
    impl_->crowd = nullptr;
    mesh_ = std::move(mesh);
    meshTried_ = true;
}

NavMesh* NavWorld::mesh() {
    return ensureMesh() ? mesh_.get() : nullptr;
}

// Tries once per configuration. A failure is remembered through meshTried_, so a broken file or an
// empty scene costs one attempt and one error line rather than one per frame.
bool NavWorld::ensureMesh() {
    if (!enabled()) return false;
    if (meshTried_) return mesh_ != nullptr;
    meshTried_ = true;
    std::string error;
    const auto t0 = std::chrono::steady_clock::now();
    if (!settings_.file.empty()) {
        std::filesystem::path path(settings_.file);
        // A relative name is taken from the scene's folder: "levels/a.scene" with "nav/a.bin"
        // gives "levels/nav/a.bin". Without a scene file it is relative to the working directory.
        if (path.is_relative() && !sceneFile_.empty()) path = std::filesystem::path(sceneFile_).parent_path() / path;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read " + path.string();
        } else {
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (auto read = NavMesh::fromBytes(bytes); read)
                mesh_ = std::move(read).value();
            else
                error = path.string() + ": " + read.error();
        }
        if (mesh_) engine_.log().info("Navigation mesh: " + std::to_string(mesh_->polygonCount()) +
                                      " polygons read from " + path.filename().string());
    } else {
        int colliders = 0;
        const NavGeometry geometry = staticGeometry(engine_, settings_.layers, &colliders);
        if (auto baked = NavMesh::bake(geometry, settings_.bake, &bakeStats_); baked)
            mesh_ = std::move(baked).value();
        else
            error = baked.error();
        if (mesh_)
            engine_.log().info("Navigation mesh: " + std::to_string(mesh_->polygonCount()) + " polygons baked from " +
                               std::to_string(colliders) + " static colliders");
    }
    // The time covers whichever way was taken, reading a file included; bakeStats_ is filled only
    // by a bake.
    bakeMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!mesh_) engine_.log().error("Navigation mesh: " + error + "; agents stay still");
    return mesh_ != nullptr;
}

// Needs the mesh first, as the crowd is initialised with it. The header's agent limit is raised to
// at least 1.
bool NavWorld::ensureCrowd() {
    if (impl_->crowd) return true;
    if (!ensureMesh()) return false;
    dtCrowd* crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(std::max(settings_.maxAgents, 1), kMaxAgentRadius,
                               static_cast<dtNavMesh*>(mesh_->detourMesh()))) {
        dtFreeCrowd(crowd);
        engine_.log().error("Navigation: could not make the crowd");
        // With the mesh dropped and meshTried_ still true, later calls fail quietly at
        // ensureMesh() instead of trying and logging again.
        mesh_.reset();
        return false;
    }
    setAvoidancePresets(*crowd);
    impl_->crowd = crowd;
    return true;
}

NavGeometry NavWorld::staticGeometry(Engine& engine, uint32_t layers, int* colliders) {
    NavGeometry g;
    int count = 0;
    for (PhysicsCollider* c : engine.findObjectsOfType<PhysicsCollider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger || c->owningBody()) continue;
        const int layer = c->gameObject().layer;
        // The range is tested before the shift, because shifting a 32-bit value by 32 or more is
        // undefined. A mask of 5 lets layers 0 and 2 through.
        if (layer < 0 || layer > 31 || !((layers >> layer) & 1u)) continue;
        const ColliderShape s = c->shape();
        const ColliderPose pose = c->worldPose();
        // Scale is applied in the collider's own axes, before rotation and translation.
        auto scaled = [&](const Vector3& v) { return Vector3{v.x * pose.scale.x, v.y * pose.scale.y, v.z * pose.scale.z}; };
        auto world = [&](const Vector3& local) { return pose.position + pose.rotation * scaled(local); };
        const Vector3 centre = world(s.center);
        // A mirrored collider has negative scale; sizes need the magnitude, while the points above
        // keep the sign.
        const float sx = std::abs(pose.scale.x), sy = std::abs(pose.scale.y), sz = std::abs(pose.scale.z);
        const float axisScale[3] = {sx, sy, sz};
        const int axis = static_cast<int>(s.axis);
        // The wider of the two axes across the shape sets its radius: for an upright capsule with
        // scale (2, 1, 3) the factor is 3.
        const float radialScale = std::max(axisScale[(axis + 1) % 3], axisScale[(axis + 2) % 3]);
        switch (s.kind) {
            case ColliderShapeKind::Box:
                g.addBox(centre, pose.rotation, {s.size.x * sx * 0.5f, s.size.y * sy * 0.5f, s.size.z * sz * 0.5f});
                break;
            case ColliderShapeKind::Sphere: {
                const float r = s.radius * std::max({sx, sy, sz});
                // The sphere is approximated by a 12-sided prism about its y axis, with its radius
                // also as half height.
                g.addPrism(centre, pose.rotation, 1, r, r, 12);
                break;
            }
            case ColliderShapeKind::Capsule:
            case ColliderShapeKind::Cylinder:
                // Half the height is passed: height 2 at axis scale 1.5 gives 1.5. A capsule's
                // round ends are not modelled.
                g.addPrism(centre, pose.rotation, axis, s.radius * radialScale, s.height * axisScale[axis] * 0.5f, 12);
                break;
            case ColliderShapeKind::ConvexHull: {
                // The hull's box in its own space: enough for the obstacles and plinths hulls make.
                if (!s.points || s.points->empty()) continue;
                Vector3 lo = (*s.points)[0], hi = lo;
                for (const Vector3& p : *s.points) {
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
                }
                // The box need not be centred on the hull's origin: x from -1 to 3 gives middle 1
                // and half size 2. The middle therefore goes through world() together with the
                // shape's centre.
                const Vector3 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
                g.addBox(world(s.center + mid), pose.rotation, {half.x * sx, half.y * sy, half.z * sz});
                break;
            }
            case ColliderShapeKind::Mesh: {
                if (!s.points) continue;
                const auto& pts = *s.points;
                std::vector<int> tris;
                // Without an index list, each three points in a row form a triangle and one or two
                // left over are ignored: 7 points give 2 triangles.
                if (s.triangles && !s.triangles->empty())
                    tris = *s.triangles;
                else
                    for (int i = 0; i + 2 < static_cast<int>(pts.size()); i += 3) tris.insert(tris.end(), {i, i + 1, i + 2});
                // All colliders share one vertex list, so this mesh's indices are shifted by the
                // number of vertices already there.
                const int base = static_cast<int>(g.vertices.size());
                for (const Vector3& p : pts) g.vertices.push_back(world(p));
                // A mesh wound the other way round would bake as underside only: when more of its area
                // faces down than up, every triangle is turned.
                double up = 0;
                std::vector<int> kept;
                for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                    const int a = tris[i], b = tris[i + 1], cc = tris[i + 2];
                    // A triangle with an index outside the points is dropped; its neighbours are
                    // kept.
                    if (a < 0 || b < 0 || cc < 0 || a >= static_cast<int>(pts.size()) ||
                        b >= static_cast<int>(pts.size()) || cc >= static_cast<int>(pts.size()))
                        continue;
                    const Vector3& va = g.vertices[static_cast<size_t>(base + a)];
                    const Vector3& vb = g.vertices[static_cast<size_t>(base + b)];
                    const Vector3& vc = g.vertices[static_cast<size_t>(base + cc)];
                    const Vector3 e0 = vb - va, e1 = vc - va;
                    // Twice the triangle's signed area seen from above. Corners (0,0,0), (0,0,1),
                    // (1,0,0) give +1, facing up; the same corners in reverse order give -1.
                    up += e0.z * e1.x - e0.x * e1.z;  // y of (b - a) × (c - a)
                    kept.insert(kept.end(), {base + a, base + b, base + cc});
                }
                // Swapping two corners reverses a triangle. The whole mesh is turned or none of
                // it, so neighbouring triangles stay consistent with each other.
                if (up < 0)
                    for (size_t i = 0; i + 2 < kept.size(); i += 3) std::swap(kept[i + 1], kept[i + 2]);
                g.triangles.insert(g.triangles.end(), kept.begin(), kept.end());
                break;
            }
        }
        // The `continue` statements in the switch go on to the next collider, so hulls and meshes
        // without points are not counted.
        ++count;
    }
    if (colliders) *colliders = count;
    return g;
}

// ---- agents ----

void NavWorld::agentEnabled(NavMeshAgent& agent) {
    // Enabling twice registers once. The crowd is joined later, in frame(), so enabling an agent
    // does not start a bake.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavWorld::agentDisabled(NavMeshAgent& agent) {
    // Frees the crowd slot, which a waiting agent can take at the next frame().
    leave(agent);
    std::erase(agents_, &agent);
}

int NavWorld::crowdSize() const {
    int n = 0;
    for (const NavMeshAgent* a : agents_) n += a->crowdIndex_ >= 0;
    return n;
}

// Harmless for an agent that never joined. hasPath_ and destination_ are left alone so that a
// later join() resumes the trip.
void NavWorld::leave(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.targetSent_ = false;
}

void NavWorld::join(NavMeshAgent& agent) {
    if (!ensureCrowd()) return;
    // Crowd positions lie on the mesh while the object's origin floats baseOffset above it: an
    // object at y 1.5 with offset 0.5 is looked up at y 1.
    const Vector3 here = agent.transform().position() - Vector3{0, agent.baseOffset, 0};
    Vector3 on;
    // The agent stays unjoined and frame() tries again next time.
    if (!mesh_->nearestPointAnywhere(here, on)) return;
    dtCrowdAgentParams p{};
    p.radius = std::clamp(agent.radius, 0.05f, kMaxAgentRadius);
    p.height = std::max(agent.height, 0.1f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.maxSpeed = std::max(agent.speed, 0.0f);
    // Both ranges grow with the agent: radius 0.5 looks 4 m around for neighbours and 15 m ahead
    // to shorten its path.
    p.collisionQueryRange = p.radius * 8;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (settings_.avoidance > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // Quality 1 to 3 maps to presets 0 to 2. Quality 0 also gets preset 0, but has no avoidance
    // flag to use it.
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(settings_.avoidance, 1, 3) - 1);
    const float pos[3] = {on.x, on.y, on.z};
    const int idx = impl_->crowd->addAgent(pos, &p);
    // addAgent returns -1 when no slot is free. The warning is given once, while the attempt is
    // repeated each frame.
    if (idx < 0) {
        if (!fullLogged_)
            engine_.log().warning("Navigation: the crowd is full (" + std::to_string(settings_.maxAgents) + " agents); " +
                                  agent.gameObject().path() + " stays still");
        fullLogged_ = true;
        return;
    }
    agent.crowdIndex_ = idx;
    // Recording the snapped position keeps frame() from taking this placement for a move by
    // gameplay.
    agent.placed_ = on + Vector3{0, agent.baseOffset, 0};
    agent.transform().setPosition(agent.placed_);
    // A destination set before joining could not be sent until now.
    if (agent.hasPath_) requestDestination(agent);
}

// Plans the path here for an immediate answer, then hands its end to the crowd, which does its own
// planning over later updates. Does nothing for an agent that has not joined; join() calls it
// again.
void NavWorld::requestDestination(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0 || !impl_->crowd || !mesh_) return;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.crowdIndex_);
    const Vector3 from{ag->npos[0], ag->npos[1], ag->npos[2]};
    const Vector3 goal = agent.destination_;
    Vector3 onMesh;
    const NavBakeSettings& b = mesh_->settings();
    const bool found = mesh_->nearestPointAnywhere(goal, onMesh);
    const float flatOff = Vector3::distance({goal.x, 0, goal.z}, {onMesh.x, 0, onMesh.z});
    // Sideways and vertical error are judged apart: with cells of 0.2 m, up to 0.3 m sideways
    // passes as on the mesh, and up to one agent height vertically.
    bool off = !found || flatOff > std::max(0.1f, b.cellSize * 1.5f) || std::abs(goal.y - onMesh.y) > b.agentHeight;
    const NavMesh::Path path = mesh_->findPath(from, goal);
    if (!path.found || path.corners.empty()) {
        agent.target_ = from;
        agent.targetSent_ = false;
        // Drops the previous target, or the crowd would go on steering toward it.
        impl_->crowd->resetMoveTarget(agent.crowdIndex_);
        if (!agent.offMeshLogged_)
            engine_.log().warning("NavMeshAgent: " + agent.gameObject().path() + " finds no path to " + pointText(goal) +
                                  "; it stays where it is");
        agent.offMeshLogged_ = true;
        return;
    }
    // A partial path ends short of the goal, so it is reported like a goal off the mesh.
    off = off || path.partial;
    const Vector3 end = path.corners.back();
    Vector3 snapped;
    uint64_t ref = 0;
    // The crowd needs the polygon as well as the point. The path's end should already lie on the
    // mesh, so a small search box is enough; a ref of 0 means no polygon and no request.
    if (!mesh_->nearestPoint(end, {0.5f, b.agentHeight, 0.5f}, snapped, &ref)) ref = 0;
    agent.target_ = end;
    agent.planned_ = path.corners;
    const float t[3] = {end.x, end.y, end.z};
    agent.targetSent_ = ref && impl_->crowd->requestMoveTarget(agent.crowdIndex_, static_cast<dtPolyRef>(ref), t);
    agent.stopped_ = false;
    if (off) {
        if (!agent.offMeshLogged_)
            engine_.log().warning("NavMeshAgent: the destination " + pointText(goal) + " of " + agent.gameObject().path() +
                                  " is off the navigation mesh; it goes to the nearest reachable point " +
                                  pointText(end));
        agent.offMeshLogged_ = true;
    } else {
        // Reaching a valid destination rearms the warning for the next bad one.
        agent.offMeshLogged_ = false;
    }
}

// The order matters: joins and moved objects first, then speed limits, then one crowd step, then
// the write-back. The frame number makes repeated calls harmless, so that the crowd is not stepped
// once per agent.
void NavWorld::frame() {
    const int64_t frameNo = engine_.time().frameCount();
    if (frameNo == lastFrame_) return;
    lastFrame_ = frameNo;
    if (!ensureCrowd()) return;
    dtCrowd& crowd = *impl_->crowd;

    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) {
            // Waiting agents are retried here, for instance after a slot has become free.
            join(*a);
            continue;
        }
        // Gameplay moved the object: the agent starts again from there.
        if (Vector3::distance(a->transform().position(), a->placed_) > 0.01f) {
            // Leaving and joining again gives the agent a fresh path and no leftover velocity from
            // the old place; join() also resends the destination.
            leave(*a);
            join(*a);
        }
    }

    // Near and far agents: only those near the player sample avoidance.
    const bool sortNow = frameNo - lastRangeCheck_ >= kRangeCheckFrames;
    // lastRangeCheck_ starts at -1000, so the first frame sorts already.
    if (sortNow) lastRangeCheck_ = frameNo;
    // The tag search runs only on sorting frames. With no player found, agents count as near.
    const GameObject* player = sortNow && settings_.avoidance > 0 ? engine_.findWithTag("Player") : nullptr;

    const float dt = engine_.time().deltaTime();
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd.getAgent(a->crowdIndex_);
        // Works on a copy and hands it back only if something changed.
        dtCrowdAgentParams p = ag->params;
        float cap = std::max(a->speed, 0.0f);
        const float accel = std::max(a->acceleration, 0.0f);
        // The corners come from the previous crowd step and cover only the next stretch of path.
        // The END flag on the last one says that stretch reaches the target; until then the agent
        // may go at full speed.
        if (a->hasPath_ && a->targetSent_ && ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            // The end is in sight: brake so as to come to rest at the stopping distance.
            float left = dtVdist2D(ag->npos, &ag->cornerVerts[0]);
            for (int i = 1; i < ag->ncorners; ++i) left += dtVdist2D(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
            left -= std::max(a->stoppingDistance, 0.0f);
            a->stopped_ = left <= 0.01f;
            // From v² = 2·a·d, the highest speed from which the agent can still stop in the
            // distance left: at 8 m/s², 0.25 m allows 2 m/s. From 3.5 m/s braking thus begins
            // about 0.77 m out. Below 1 cm the limit is 0, which also keeps negative distances out
            // of the root.
            cap = a->stopped_ ? 0 : std::min(cap, std::sqrt(2 * accel * left));
        } else if (!a->hasPath_) {
            cap = 0;
        }
        bool changed = p.maxSpeed != cap || p.maxAcceleration != accel;
        p.maxSpeed = cap;
        p.maxAcceleration = accel;
        if (sortNow && settings_.avoidance > 0) {
            bool near = true;
            if (player) {
                const Vector3 pp = player->transform().position();
                const float dx = pp.x - ag->npos[0], dz = pp.z - ag->npos[2];
                // Compares squares on the ground plane, so height difference does not count.
                near = dx * dx + dz * dz <= settings_.avoidanceRange * settings_.avoidanceRange;
            }
            const unsigned char flags = near ? (p.updateFlags | DT_CROWD_OBSTACLE_AVOIDANCE)
                                             : (p.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE);
            changed = changed || flags != p.updateFlags;
            p.updateFlags = flags;
        }
        if (changed) crowd.updateAgentParameters(a->crowdIndex_, &p);
    }

    // With no time passed, as in a pause, the crowd is not stepped and agents keep their places.
    if (dt > 0) crowd.update(dt, nullptr);

    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd.getAgent(a->crowdIndex_);
        Transform& t = a->transform();
        const Vector3 pos{ag->npos[0], ag->npos[1] + a->baseOffset, ag->npos[2]};
        a->velocity_ = {ag->vel[0], ag->vel[1], ag->vel[2]};
        a->currentSpeed_ = std::sqrt(ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2]);
        // An agent at rest does not touch its transform.
        if (Vector3::distance(pos, a->placed_) > 0) t.setPosition(pos);
        // Remembered so that the next frame can tell the crowd's own move from one by gameplay.
        a->placed_ = pos;
        // At a crawl the velocity's direction is too unsteady to turn by, so the heading is kept.
        if (a->currentSpeed_ > 0.05f && dt > 0) {
            const Vector3 fwd = t.forward();
            const float yaw = std::atan2(fwd.x, fwd.z) * mathf::kRad2Deg;
            const float goal = std::atan2(ag->vel[0], ag->vel[2]) * mathf::kRad2Deg;
            const float step = std::max(a->angularSpeed, 0.0f) * dt;
            // Turns the short way round, limited per frame: at 120°/s and 0.02 s the step is 2.4°,
            // so from 170° toward -170° the heading becomes 172.4°. Pitch and roll are kept below.
            const float turned = yaw + std::clamp(mathf::deltaAngle(yaw, goal), -step, step);
            const Vector3 e = t.eulerAngles();
            t.setEulerAngles({e.x, turned, e.z});
        }
    }
}

// Clearing the target alone would let the agent slow down at its acceleration. Zeroing the actual,
// adjusted and desired velocities stops it at once.
void NavWorld::halt(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0 || !impl_->crowd) return;
    impl_->crowd->resetMoveTarget(agent.crowdIndex_);
    if (dtCrowdAgent* ag = impl_->crowd->getEditableAgent(agent.crowdIndex_)) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
}

// Without a path there are no corners and the sum is 0. Heights count here, unlike in the braking
// distance of frame().
float NavWorld::remainingDistance(const NavMeshAgent& agent) const {
    const std::vector<Vector3> corners = pathCorners(agent);
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) total += Vector3::distance(corners[i - 1], corners[i]);
    return total;
}

// Takes the corners from the best source at hand: a straight line for an agent outside the crowd,
// the stored plan while the crowd is still planning, and then the crowd's current corridor.
std::vector<Vector3> NavWorld::pathCorners(const NavMeshAgent& agent) const {
    std::vector<Vector3> out;
    if (!agent.hasPath_) return out;
    if (agent.crowdIndex_ < 0 || !impl_->crowd || !mesh_) {
        out = {agent.transform().position(), agent.target_};
        return out;
    }
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.crowdIndex_);
    const Vector3 here{ag->npos[0], ag->npos[1], ag->npos[2]};
    const int n = ag->corridor.getPathCount();
    // While the crowd still plans its path, the one found when the destination was set stands for it.
    if (!agent.targetSent_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID || n <= 0) {
        out = agent.planned_.size() >= 2 ? agent.planned_ : std::vector<Vector3>{here, agent.target_};
        // The stored plan starts where the agent stood when it was sent, so its first corner is
        // moved to the present position. The fallback above ensures there is a first corner.
        out.front() = here;
        return out;
    }
    constexpr int kMax = 256;
    float straight[kMax * 3];
    unsigned char flags[kMax];
    dtPolyRef refs[kMax];
    int ns = 0;
    auto* query = static_cast<dtNavMeshQuery*>(mesh_->detourQuery());
    // Pulls the corridor's polygons into a taut line of corners. A path with more than kMax
    // corners is cut off there.
    query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), n, straight, flags, refs, &ns,
                            kMax);
    for (int i = 0; i < ns; ++i) out.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    if (out.empty()) out = {here, agent.target_};
    return out;
}

}  // namespace engine
