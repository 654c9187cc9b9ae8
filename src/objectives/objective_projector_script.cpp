/*
 * Moves the marker over the objective once, keeping the marker's own height, then changes its
 * width each physics step while a repeating call reverses the direction.
 */
#include "objectives/objective_projector_script.h"

#include "platform/engine/engine.h"

void ObjectiveProjectorScript::Start() {
    if (engine::GameObject* objective = objectiveTransform.get()) {
        const engine::Vector3 at = objective->transform().position();
        transform().setPosition({at.x, transform().position().y, at.z});
    }
    InvokeRepeating("changeSize", 1, 1);
}

void ObjectiveProjectorScript::changeSize() { up = !up; }

void ObjectiveProjectorScript::FixedUpdate() {
    // At 50 physics steps a second, for example, the size climbs from 150 to about 250 before
    // changeSize turns it round.
    counter += up ? 2.0f : -2.0f;
    transform().setLocalScale({counter, 0.01f, counter});
}

KICKSTAND_COMPONENT(ObjectiveProjectorScript) {
    c.field("objectiveTransform", &ObjectiveProjectorScript::objectiveTransform)
        .field("up", &ObjectiveProjectorScript::up)
        .field("counter", &ObjectiveProjectorScript::counter)
        .op("changeSize", &ObjectiveProjectorScript::changeSize);
}
