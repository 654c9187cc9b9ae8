/*
 * Keeps a projector above a rider in two stages: the overload taking an object places it and
 * starts the repeating call, and the overload without arguments does each later step from
 * targetTransform. The height is read back from the projector itself, so it stays as first placed.
 */
#include "objectives/projector_script.h"

#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

namespace {
constexpr float kHeight = 250;
constexpr float kFollowInterval = 0.2f;
}  // namespace

void ProjectorScript::followPlayer(engine::GameObject* playerTransform) {
    if (!playerTransform) return;
    targetTransform = playerTransform;
    const engine::Transform& rider = playerTransform->transform();
    transform().setPosition(rider.position() + engine::Vector3{0, kHeight, 0});
    transform().setEulerAngles(rider.eulerAngles());
    InvokeRepeating("followPlayer", 0, kFollowInterval);
}

void ProjectorScript::followPlayer() {
    NEED_IF_SET(targetTransform);  // repeats every 0.2 s
    engine::GameObject* rider = targetTransform.get();
    const engine::Vector3 at = rider->transform().position();
    // Only x and z come from the rider: one first at y 10 gives the projector y 260, which holds
    // when the rider climbs to 30.
    transform().setPosition({at.x, transform().position().y, at.z});
    const engine::Vector3 e = rider->transform().eulerAngles();
    transform().setEulerAngles({e.x + 180, e.y, e.z});
}

KICKSTAND_COMPONENT(ProjectorScript) {
    c.field("targetTransform", &ProjectorScript::targetTransform)
        .op("followPlayer", static_cast<void (ProjectorScript::*)()>(&ProjectorScript::followPlayer))
        .opFn("followPlayerNamed", engine::OpArgType::String, [](ProjectorScript& p, const engine::OpArg& a) {
            // A scene or scenario binding names the rider's object by path.
            p.followPlayer(p.engine().findIncludingInactive(std::get<std::string>(a)));
        });
}
