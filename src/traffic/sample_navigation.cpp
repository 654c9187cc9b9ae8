#include "traffic/sample_navigation.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

void SampleNavigation::Awake() {
    currentAgent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>());
    pointsArray.clear();
    if (engine::GameObject* parent = pointsParent.get())
        for (engine::Transform* child : parent->transform().children()) pointsArray.emplace_back(&child->gameObject());
}

void SampleNavigation::Start() {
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
    engine::NavMeshAgent* agent = currentAgent.get();
    if (!agent || currentPoint < 0 || currentPoint >= static_cast<int>(pointsArray.size())) return false;
    engine::GameObject* point = pointsArray[static_cast<size_t>(currentPoint)].get();
    if (!point) {
        log().debug("SampleNavigation: waypoint " + std::to_string(currentPoint) + " of " + gameObject().path() +
                    " is gone");
        return false;
    }
    agent->SetDestination(point->transform().position());
    return true;
}

void SampleNavigation::changePoint() {
    engine::NavMeshAgent* agent = currentAgent.get();
    if (!agent || pointsArray.empty()) return;
    if (agent->remainingDistance() >= kSwitchDistance) return;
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
