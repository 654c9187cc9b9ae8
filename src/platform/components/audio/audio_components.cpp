/*
 * Adds AudioSource to the registry it is given, using the component macros.
 */
#include "platform/components/audio/audio_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(AudioSource);

namespace engine {

void registerAudioComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, AudioSource);
}

}  // namespace engine
