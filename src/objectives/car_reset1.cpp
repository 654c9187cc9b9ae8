#include "objectives/car_reset1.h"

#include "objectives/bike_body.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

void carReset1::Start() {
    resetArray.clear();
    NEED(resetParent);
    for (engine::Transform* child : resetParent->transform().children()) resetArray.emplace_back(&child->gameObject());
    Invoke("playerInitiation", 5);
}

void carReset1::playerInitiation() {
    engine::GameObject* player = engine().findWithTag("Player");
    car = player;
    kit = player;
}

void carReset1::Update() {
    if (engine().input().getKeyDown(engine::KeyCode::F)) ResetCar();
}

void carReset1::ResetCar() {
    NEED_OPTIONAL(car);  // the first 5 s of the level
    engine::GameObject* bike = car.get();
    if (engine::GameObject* body = kit.get()) objectives::BikeBody::stopLinear(*body);
    NEED_INDEX(resetArray, 0);  // resetParent has no children
    const engine::Vector3 at = bike->transform().position();
    float best = 1e10f;
    engine::GameObject* chosen = nullptr;
    for (const auto& ref : resetArray) {
        engine::GameObject* point = ref.get();
        if (!point) continue;
        const float d = engine::Vector3::distance(point->transform().position(), at);
        if (d < best) {
            best = d;
            chosen = point;
        }
    }
    if (!chosen) {
        // No live point (or a position that compares with nothing): the guard names an empty first one.
        NEED_AT(resetArray, 0);
        return;
    }
    closestTransform = chosen;
    bike->transform().setPosition(chosen->transform().position());
    // Upright, with the chosen point's heading: the point is placed facing along the track.
    bike->transform().setEulerAngles({0, chosen->transform().eulerAngles().y, 0});
    objectives::BikeBody::teleported(*bike);
}

KICKSTAND_COMPONENT(carReset1) {
    c.field("closestTransform", &carReset1::closestTransform)
        .field("car", &carReset1::car)
        .field("kit", &carReset1::kit)
        .field("resetParent", &carReset1::resetParent)
        .field("resetArray", &carReset1::resetArray)
        .op("ResetCar", &carReset1::ResetCar)
        .op("playerInitiation", &carReset1::playerInitiation);
}
