#include "traffic/dummy_agent.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

void DummyAgent::Start() { agent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>()); }

void DummyAgent::Update() {
    engine::NavMeshAgent* a = agent.get();
    engine::GameObject* t = target.get();
    if (a && t) a->SetDestination(t->transform().position());
}

KICKSTAND_COMPONENT(DummyAgent) { c.field("target", &DummyAgent::target).field("agent", &DummyAgent::agent); }
