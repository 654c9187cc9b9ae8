#include "traffic/dummy_agent.h"

#include "platform/components/nav/nav_mesh_agent.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"
#include "platform/engine/registry.h"

void DummyAgent::Start() { agent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>()); }

void DummyAgent::Update() {
    // Every frame: a chaser without an agent or a target stands still.
    NEED_IF_SET(agent);
    NEED_IF_SET(target);
    agent->SetDestination(target->transform().position());
}

KICKSTAND_COMPONENT(DummyAgent) { c.field("target", &DummyAgent::target).field("agent", &DummyAgent::agent); }
