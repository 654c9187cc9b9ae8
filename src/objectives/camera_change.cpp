/*
 * Logs a line on each trigger entry; camScript is bound but not read.
 */
#include "objectives/camera_change.h"

#include "platform/engine/engine.h"

void CameraChange::OnTriggerEnter(engine::Collider&) { log().info("Entered"); }

KICKSTAND_COMPONENT(CameraChange) { c.field("camScript", &CameraChange::camScript); }
