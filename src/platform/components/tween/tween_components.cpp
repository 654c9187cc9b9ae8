#include "platform/components/tween/tween_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(Tweener);

namespace engine {

void registerTweenComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, Tweener);
}

}  // namespace engine
