#pragma once
// The game's own synthesiser: it makes a clip's samples from the clip's name, so every sound a scene
// names is heard without any sound file. A click, a jingle, music loops, an engine tone, the horn,
// indicator ticks, the car's reverse beep, brake squeal, wiper, radio chatter, nitro and crash each
// have a recipe; any other name gets a short chime of its own pitch.
//
// Same name and length give the same samples on every run (the noise comes from generators seeded by
// the name). Loops (music, engine, nitro) are rendered on a circle, so their end runs into their start
// without a seam; music picks its tempo so that a whole number of patterns fills the clip's length.

#include <string>

#include "platform/services/audio_clip.h"

namespace engine {

class ClipSynth {
public:
    /// Samples per second of every clip made here.
    static constexpr int kRate = 22050;

    enum class Kind { Click, Jingle, Music, Engine, Horn, Tick, Beep, Brake, Wiper, Radio, Nitro, Crash, Chime };

    /// The recipe a clip name uses: the names the scenes use, then words in the name ("music",
    /// "engine", "horn"...), else a chime.
    static Kind kindOf(const std::string& name);

    /// Samples for the clip `name` of `lengthSeconds` (not finite or <= 0: an empty, silent clip).
    /// The clip lasts its length; a sound shorter than that is followed by silence.
    static ClipSamplesRef make(const std::string& name, float lengthSeconds);
};

}  // namespace engine
