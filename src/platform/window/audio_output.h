#pragma once
// The sound output: SDL's audio device pulling samples from a mixer on SDL's audio thread. The
// driver is SDL's choice, or SDL_AUDIODRIVER's (dummy and disk run without a sound card). Without a
// device the game runs silent.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace engine {
class AudioMixer;
}

namespace window {

class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Opens the audio device and starts it (silent until attach()). On failure returns one line,
    /// "no audio device: ...", and stays closed.
    std::string open();
    bool isOpen() const { return device_ != 0; }
    /// Stops the device; the attached mixer goes back to moving on with the game's time.
    void close();

    /// Plays `mixer` from now on (empty: silence). The output shares it, so it may outlive its engine;
    /// the previous mixer is let go.
    void attach(std::shared_ptr<engine::AudioMixer> mixer);

    /// Sample rate and channels the device gave (0 while closed).
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    /// Frames the device has pulled so far.
    int64_t framesPulled() const { return frames_.load(); }

private:
    static void pull(void* self, unsigned char* stream, int bytes);

    uint32_t device_ = 0;
    int rate_ = 0, channels_ = 0;
    std::mutex mutex_;  // guards mixer_ between the game and the audio thread
    std::shared_ptr<engine::AudioMixer> mixer_;
    std::atomic<int64_t> frames_{0};
};

}  // namespace window
