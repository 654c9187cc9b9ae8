/*
 * Adds the tweening component classes to a registry. They are declared here by macro instead of
 * through their headers, so a class added to this list needs a line in both places.
 */
#include "platform/components/tween/tween_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(Animation);
KICKSTAND_DECLARE_COMPONENT(Animator);
KICKSTAND_DECLARE_COMPONENT(TweenAnimation);
KICKSTAND_DECLARE_COMPONENT(TweenPath);
KICKSTAND_DECLARE_COMPONENT(Tweener);

namespace engine {

void registerTweenComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, Animation);
    KICKSTAND_ADD_COMPONENT(registry, Animator);
    KICKSTAND_ADD_COMPONENT(registry, TweenAnimation);
    KICKSTAND_ADD_COMPONENT(registry, TweenPath);
    KICKSTAND_ADD_COMPONENT(registry, Tweener);
}

}  // namespace engine
