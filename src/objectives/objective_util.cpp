#include "objectives/objective_util.h"

#include "platform/engine/engine.h"

namespace objectives {

void raise(engine::Component& owner, const std::vector<engine::ButtonBinding>& event) {
    // A copy: a listener may change or unload the owner.
    const auto bindings = event;
    for (const auto& b : bindings) {
        engine::GameObject* go = b.target.get();
        if (!go) {
            owner.log().debug(owner.className() + ": event target " + b.targetPath + " is gone");
            continue;
        }
        if (b.className.empty()) {
            go->setActive(b.arg.is_boolean() && b.arg.get<bool>());
            continue;
        }
        for (auto& comp : go->components())
            if (!comp->isDestroyed() && comp->className() == b.className) {
                owner.engine().callOperation(*comp, b.call, b.arg);
                break;
            }
    }
}

void warnOnce(engine::Component& owner, bool& done, const std::string& text) {
    if (done) return;
    done = true;
    owner.log().warning(owner.className() + " on " + owner.gameObject().path() + ": " + text);
}

}  // namespace objectives
