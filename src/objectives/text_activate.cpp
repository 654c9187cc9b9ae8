/*
 * Each "Player" entry applies activate to the text, then flips it; Start sets it to true, whatever
 * the scene holds.
 */
#include "objectives/text_activate.h"

#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void textActivate::Start() { activate = true; }

void textActivate::OnTriggerEnter(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return;
    SET_ACTIVE(text, activate);
    activate = !activate;
}

KICKSTAND_COMPONENT(textActivate) { c.field("text", &textActivate::text).field("activate", &textActivate::activate); }
