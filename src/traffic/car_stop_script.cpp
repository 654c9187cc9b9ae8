/*
 * Casts one ray per timer tick and compares the layer of what it hits with two layer indexes.
 * Start settles those indexes before it starts the timer, so the first tick already has them. The
 * timer names its method by a string, which matches the op registered at the bottom; a rename has
 * to change both.
 */
#include "traffic/car_stop_script.h"

#include "platform/components/physics/physics_collider.h"
#include "platform/components/physics/physics_world.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_loader.h"

void carStopScript::Start() {
    // Left unset, the indexes come from the loaded scene's layer names (a scene may still set them).
    if (layerGround < 0) layerGround = engine().layerFromName("Player");
    if (layerTraffic < 0) layerTraffic = engine().layerFromName("Traffic");
    InvokeRepeating("lookForObstacles", 3.0f, 0.1f);
}

void carStopScript::lookForObstacles() {
    NEED(raycastPoint);
    engine::GameObject* from = raycastPoint.get();
    engine::RaycastHit hit;
    // The ray takes in all layers and trigger colliders too, so a hit may well be something of no
    // interest; the layer test below sorts that out.
    if (!engine::PhysicsWorld::of(engine()).raycast(from->transform().position(), from->transform().forward(),
                                                    kRayLength, hit, engine::kAllLayers,
                                                    engine::QueryTriggers::Collide))
        return;
    if (!hit.collider) return;
    const int layer = hit.collider->gameObject().layer;
    // An index still at -1 cannot match, because the hit's layer must be 0 or more first.
    if (layer >= 0 && (layer == layerGround || layer == layerTraffic)) log().info("Player");
}

KICKSTAND_COMPONENT(carStopScript) {
    c.field("raycastPoint", &carStopScript::raycastPoint)
        .field("layerGround", &carStopScript::layerGround)
        .field("layerTraffic", &carStopScript::layerTraffic)
        .op("lookForObstacles", &carStopScript::lookForObstacles);
}
