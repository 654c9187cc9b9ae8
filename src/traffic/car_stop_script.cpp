#include "traffic/car_stop_script.h"

#include "platform/components/physics/physics_collider.h"
#include "platform/components/physics/physics_world.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_loader.h"

void carStopScript::Start() {
    // Scene files number their own layers; a scene that names "Player" and "Traffic" sets these fields.
    // Left unset, only a built-in layer of that name could match.
    if (layerGround < 0) layerGround = engine::SceneLoader::layerFromName("Player");
    if (layerTraffic < 0) layerTraffic = engine::SceneLoader::layerFromName("Traffic");
    InvokeRepeating("lookForObstacles", 3.0f, 0.1f);
}

void carStopScript::lookForObstacles() {
    engine::GameObject* from = raycastPoint.get();
    if (!from) {
        log().debug("carStopScript: " + gameObject().path() + " has no raycastPoint");
        return;
    }
    engine::RaycastHit hit;
    if (!engine::PhysicsWorld::of(engine()).raycast(from->transform().position(), from->transform().forward(),
                                                    kRayLength, hit, engine::kAllLayers,
                                                    engine::QueryTriggers::Collide))
        return;
    if (!hit.collider) return;
    const int layer = hit.collider->gameObject().layer;
    if (layer >= 0 && (layer == layerGround || layer == layerTraffic)) log().info("Player");
}

KICKSTAND_COMPONENT(carStopScript) {
    c.field("raycastPoint", &carStopScript::raycastPoint)
        .field("layerGround", &carStopScript::layerGround)
        .field("layerTraffic", &carStopScript::layerTraffic)
        .op("lookForObstacles", &carStopScript::lookForObstacles);
}
