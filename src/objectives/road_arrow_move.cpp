/*
 * Start finds the material by reading the "material" field of the object's components, and Update
 * moves its texture offset each frame; without a material Update does nothing.
 */
#include "objectives/road_arrow_move.h"

#include "platform/engine/engine.h"
#include "platform/engine/material.h"

void RoadArrowMove::Start() {
    // The renderer is found by what it offers, a material, so any renderer class will do.
    for (auto& comp : gameObject().components()) {
        const engine::ClassInfo* info = comp->classInfo();
        const engine::FieldInfo* f = info ? info->field("material") : nullptr;
        if (!f || comp.get() == this) continue;
        rend = engine::Ref<engine::Component>(comp);
        const engine::Json name = f->get(*comp);
        if (name.is_string()) material_ = engine().materials().get(name.get<std::string>());
        // The first component with the field ends the search, even if its value is no string.
        break;
    }
    if (!material_) log().debug("RoadArrowMove on " + gameObject().path() + ": no renderer with a material");
}

void RoadArrowMove::Update() {
    if (!material_) return;
    // At speed 0.5, 10 s of game time give x -5.
    material_->mainTextureOffset = {-engine().time().time() * scrollspeed, 0};
}

KICKSTAND_COMPONENT(RoadArrowMove) {
    c.field("scrollspeed", &RoadArrowMove::scrollspeed).field("rend", &RoadArrowMove::rend);
}
