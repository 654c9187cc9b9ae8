#pragma once
// The sound output: SDL's audio device pulling samples from a mixer on SDL's audio thread. The
// driver is SDL's choice, or SDL_AUDIODRIVER's (dummy and disk run without a sound card). Without a
// device the game runs silent. The device may be opened on a thread of its own (openInBackground), as
// SDL's search for a sound card can take a tenth of a second the first picture need not wait for.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/services/result.h"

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

    /// Opens the audio device and starts it (silent until attach()). Fails with one line,
    /// "no audio device: ...", and stays closed.
    engine::Status open();
    /// Starts open() on a thread of its own and returns at once. Until the device pulls, the attached
    /// mixer is held where it is (the engine does not move it on with the game's time), so the music
    /// that started meanwhile is heard from its beginning; if no device opens, the mixer goes back to
    /// the game's time. openResult() tells how it went.
    void openInBackground();
    /// After openInBackground(): nothing while the device is still being opened, then (once) the
    /// outcome of open().
    std::optional<engine::Status> openResult();
    /// Blocks until a background open has finished.
    void waitOpened();
    bool isOpen() const { return device_.load() != 0; }
    /// Stops the device (after a background open has finished); the attached mixer goes back to
    /// moving on with the game's time.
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

    std::atomic<uint32_t> device_{0};
    std::atomic<int> rate_{0}, channels_{0};
    std::mutex mutex_;  // guards mixer_, opening_ and the outcome between the threads
    std::shared_ptr<engine::AudioMixer> mixer_;
    bool opening_ = false;  // a background open is under way: the mixer is held
    std::optional<engine::Status> outcome_;
    std::thread opener_;
    std::atomic<int64_t> frames_{0};
};

}  // namespace window
