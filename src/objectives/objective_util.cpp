/*
 * Helpers shared by the objective components. Each takes the calling component as owner and
 * reaches the engine, the game object and the log through it.
 */
#include "objectives/objective_util.h"

#include "level/game_controller_script.h"
#include "platform/components/tween/animation.h"
#include "platform/components/ui/button_binding.h"
#include "platform/engine/engine.h"

namespace objectives {

void raise(engine::Component& owner, const std::vector<engine::ButtonBinding>& event) {
    engine::runBindings(owner.engine(), event, [&owner](const engine::ButtonBinding& b) {
        owner.log().debug(owner.className() + ": event target " + b.targetPath + " is gone");
    });
}

void findLevelController(engine::Component& owner, engine::Ref<engine::GameObject>& object,
                         engine::Ref<GameControllerScript>& controller) {
    // Both outputs are overwritten: a tagged object without the script leaves object set and
    // controller empty.
    object = owner.engine().findWithTag("GameController");
    engine::GameObject* go = object.get();
    controller = go ? go->getComponent<GameControllerScript>() : nullptr;
}

void playUpDown(engine::Component& owner) {
    auto* animation = owner.gameObject().getComponent<engine::tween::Animation>();
    if (!animation) {
        owner.log().debug(owner.className() + " on " + owner.gameObject().path() + ": no Animation");
        return;
    }
    // The speed is changed only if Play succeeded; at 0.25 a one-second clip takes four seconds.
    if (animation->Play("UpDownAnim")) animation->setSpeed("UpDownAnim", 0.25f);
}

// The flag belongs to the caller, so the limit is one warning per flag, even if the text differs.
void warnOnce(engine::Component& owner, bool& done, const std::string& text) {
    if (done) return;
    done = true;
    owner.log().warning(owner.className() + " on " + owner.gameObject().path() + ": " + text);
}

}  // namespace objectives
