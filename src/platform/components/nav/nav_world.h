#pragma once
// The navigation of one engine: the loaded scene's navigation mesh and the crowd of agents on it.
//
// A scene with a "navigation" section gets a mesh: loaded from the baked file the section names, or
// baked from the scene's static colliders (those without a Rigidbody, not triggers) when the first
// agent needs it. Agents then move as one crowd (DetourCrowd), steering around each other; agents
// far from the player (the object tagged "Player") skip the costly avoidance sampling and keep only
// the separation push. A scene without the section has no mesh: agents drive straight lines on the
// ground plane.
//
// Made on first use through NavWorld::of(engine); a new (non-additive) scene drops the old mesh.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/components/nav/nav_mesh.h"

namespace engine {

class Engine;
class NavMeshAgent;

/// The scene file's "navigation" section, checked.
struct NavSceneSettings {
    NavBakeSettings bake;
    uint32_t layers = 0xFFFFFFFFu;  ///< static colliders on these layers are baked
    std::string file;               ///< a baked mesh to load instead (absolute, or relative to the scene)
    int maxAgents = 256;            ///< most agents in the crowd at once
    int avoidance = 1;              ///< avoidance quality: 0 none, 1 low, 2 medium, 3 high
    float avoidanceRange = 80;      ///< metres from the player within which agents sample avoidance
};

class NavWorld {
public:
    explicit NavWorld(Engine& engine);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    static NavWorld& of(Engine& engine);

    /// Settings of the scene being loaded; the mesh is made on first use.
    void configure(const NavSceneSettings& settings, const std::string& sceneFile);
    /// True while the active scene has navigation.
    bool enabled();
    const NavSceneSettings& settings() const { return settings_; }
    /// The mesh, made now if it is due; null without navigation or when it could not be made.
    NavMesh* mesh();
    /// Uses `mesh` for this scene instead of baking (tests, tools).
    void setMesh(std::unique_ptr<NavMesh> mesh);
    /// What the last bake cost: milliseconds and Recast's figures.
    double lastBakeMs() const { return bakeMs_; }
    const NavBakeStats& lastBakeStats() const { return bakeStats_; }

    /// The triangles of every static, solid collider on `layers` of the running world.
    static NavGeometry staticGeometry(Engine& engine, uint32_t layers, int* colliders = nullptr);

    // ---- the crowd (the agents call these) ----
    void agentEnabled(NavMeshAgent& agent);
    void agentDisabled(NavMeshAgent& agent);
    /// Runs the crowd once per frame: new agents join, then one step of `deltaTime`, then every agent's
    /// object is moved. Later calls in the same frame do nothing.
    void frame();
    /// Sends a joined agent to `target` (moved onto the mesh, or to the nearest reachable point).
    void requestDestination(NavMeshAgent& agent);
    /// Stops a joined agent where it is, without braking.
    void halt(NavMeshAgent& agent);
    /// Distance along the agent's path to its destination, and the path's corners.
    float remainingDistance(const NavMeshAgent& agent) const;
    std::vector<Vector3> pathCorners(const NavMeshAgent& agent) const;
    /// Agents in the crowd now.
    int crowdSize() const;

    struct Impl;

private:
    void reset();
    bool ensureMesh();
    bool ensureCrowd();
    void join(NavMeshAgent& agent);
    void leave(NavMeshAgent& agent);

    Engine& engine_;
    NavSceneSettings settings_;
    std::string sceneFile_;
    int64_t configuredAt_ = -1;  // the engine's scene load count when configured
    bool configured_ = false;
    bool meshTried_ = false;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;  // every enabled agent, joined or waiting
    int64_t lastFrame_ = -1;
    int64_t lastRangeCheck_ = -1000;
    double bakeMs_ = 0;
    NavBakeStats bakeStats_;
    bool fullLogged_ = false;
};

}  // namespace engine
