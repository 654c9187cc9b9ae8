#include "objectives/car_reset1.h"

#include "objectives/bike_body.h"
#include "platform/engine/engine.h"

void carReset1::Start() {
    resetArray.clear();
    if (engine::GameObject* parent = resetParent.get())
        for (engine::Transform* child : parent->transform().children()) resetArray.emplace_back(&child->gameObject());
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
    engine::GameObject* bike = car.get();
    if (!bike) {
        log().debug("carReset1: no bike to reset yet");
        return;
    }
    if (engine::GameObject* body = kit.get()) objectives::BikeBody::stopLinear(*body);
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
        log().debug("carReset1: no reset point");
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
