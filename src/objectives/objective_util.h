#pragma once
// Small helpers shared by the level objective components: tag tests on trigger partners, raising
// scene-bound events and the once-only warnings of a chain laid out wrongly. References and indexes
// are checked with the guards of guard.h, included here for every objective.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/guard.h"
#include "platform/components/components_fwd.h"

class GameControllerScript;

namespace objectives {

/// The trigger partner's object carries `tag` (exact, case-sensitive).
inline bool hasTag(engine::Collider& other, const std::string& tag) { return other.gameObject().compareTag(tag); }
/// The collision partner's object carries `tag`; false when the collision names no object.
inline bool hasTag(const engine::Collision& c, const std::string& tag) {
    return c.gameObject && c.gameObject->compareTag(tag);
}

/// Finds the object tagged "GameController" and its level controller (the hazards' delayed lookup);
/// both stay empty when the scene has none.
void findLevelController(engine::Component& owner, engine::Ref<engine::GameObject>& object,
                         engine::Ref<GameControllerScript>& controller);

/// Plays the clip "UpDownAnim" of the Animation on the owner's object at a quarter speed (the bobbing
/// arrows); a debug line when the object has no Animation.
void playUpDown(engine::Component& owner);

/// Runs the calls bound to a scene event in order (the same bindings a button's onClick holds).
void raise(engine::Component& owner, const std::vector<engine::ButtonBinding>& event);

/// Writes a content warning once per component: `done` remembers that it was written.
void warnOnce(engine::Component& owner, bool& done, const std::string& text);

}  // namespace objectives
