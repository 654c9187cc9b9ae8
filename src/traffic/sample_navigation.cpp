/*
 * Awake collects the waypoints, Start picks the first one and sends the agent there, and a
 * repeating changePoint then advances the index and sends it on. The state they share is
 * currentPoint, an index into pointsArray. When Start returns early the timer is never started, so
 * the vehicle gets no destination from here.
 */
#include "traffic/sample_navigation.h"

#include "platform/components/nav/nav_mesh_agent.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"
#include "platform/engine/registry.h"

void SampleNavigation::Awake() {
    currentAgent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>());
    // A list set by the scene is dropped here; without a pointsParent it stays empty and Start
    // gives up with a warning.
    pointsArray.clear();
    if (engine::GameObject* parent = pointsParent.get())
        for (engine::Transform* child : parent->transform().children()) pointsArray.emplace_back(&child->gameObject());
}

void SampleNavigation::Start() {
    // The scene counts from 1, so 3 becomes index 2. Zero or less logs an error but still drives,
    // from the first waypoint.
    if (startingPoint < 1) {
        log().error("Dont use Zero for Starting Point");
        currentPoint = 0;
    } else {
        currentPoint = startingPoint - 1;
    }
    if (!currentAgent) {
        log().warning("SampleNavigation: " + gameObject().path() + " has no navigation agent; it stays still");
        return;
    }
    if (currentPoint >= static_cast<int>(pointsArray.size())) {
        // The scene must give at least startingPoint waypoints; without them there is nowhere to go.
        log().warning("SampleNavigation: " + gameObject().path() + " has " + std::to_string(pointsArray.size()) +
                      " waypoints, too few for starting point " + std::to_string(startingPoint) +
                      "; it stays still");
        return;
    }
    driveToCurrent();
    speed = currentAgent->speed;
    InvokeRepeating("changePoint", 2.0f, 1.0f);
}

bool SampleNavigation::driveToCurrent() {
    NEED(currentAgent, false);
    NEED_AT(pointsArray, currentPoint, false);
    currentAgent->SetDestination(pointsArray[static_cast<size_t>(currentPoint)]->transform().position());
    return true;
}

void SampleNavigation::changePoint() {
    // Runs only once Start found an agent and waypoints; a scene may still have removed them since.
    NEED(currentAgent);
    // An empty list must stop here, since the modulo below would divide by zero.
    NEED_INDEX(pointsArray, 0);
    if (currentAgent->remainingDistance() >= kSwitchDistance) return;
    // Wraps around: with 4 waypoints, index 3 gives (3 + 1) % 4 = 0.
    currentPoint = (currentPoint + 1) % static_cast<int>(pointsArray.size());
    driveToCurrent();
}

KICKSTAND_COMPONENT(SampleNavigation) {
    c.field("startingPoint", &SampleNavigation::startingPoint)
        .field("pointsParent", &SampleNavigation::pointsParent)
        .field("pointsArray", &SampleNavigation::pointsArray)
        .field("currentAgent", &SampleNavigation::currentAgent)
        .field("currentPoint", &SampleNavigation::currentPoint)
        .field("speed", &SampleNavigation::speed)
        .op("changePoint", &SampleNavigation::changePoint);
}
