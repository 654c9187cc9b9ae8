#pragma once
// A sound by name: its length in seconds (what playback time is measured against) and the samples the
// synthesiser made for it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Mono samples of a clip, immutable once made (the mixer reads them on the audio thread).
struct ClipSamples {
    int rate = 22050;         ///< samples per second
    std::vector<float> data;  ///< -1..1
    /// True: `data` repeats seamlessly for the whole clip (music and engine loops). False: the clip
    /// is silent after `data` ends.
    bool periodic = false;
    /// Samples of the whole clip at `rate`; for a periodic clip a whole number of `data` lengths, so a
    /// looping clip has no seam.
    int64_t frames = 0;

    /// The sample at `i` (0 <= i < frames), with the repeat or the silence after the data.
    float at(int64_t i) const {
        const int64_t n = static_cast<int64_t>(data.size());
        if (n == 0 || i < 0) return 0.0f;
        if (periodic) return data[static_cast<size_t>(i % n)];
        return i < n ? data[static_cast<size_t>(i)] : 0.0f;
    }
};

using ClipSamplesRef = std::shared_ptr<const ClipSamples>;

class AudioClip {
public:
    AudioClip(std::string n, float len) : name(std::move(n)), length(len) {}
    std::string name;
    float length;
    /// Empty for a clip made outside the clip library (it plays silently).
    ClipSamplesRef samples;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine
