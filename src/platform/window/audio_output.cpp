#include "platform/window/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/services/audio_mixer.h"

namespace window {

AudioOutput::~AudioOutput() { close(); }

void AudioOutput::openInBackground() {
    if (device_ || opener_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        opening_ = true;
        outcome_.reset();
        if (mixer_) mixer_->setPulled(true);
    }
    opener_ = std::thread([this] {
        engine::Status opened = open();
        // SDL keeps its error text in storage of the calling thread; a thread SDL did not start must
        // hand it back itself, or every background open leaks it.
        SDL_TLSCleanup();
        std::lock_guard lock(mutex_);
        opening_ = false;
        // No device: the held mixer goes back to the game's time.
        if (!opened && mixer_) mixer_->setPulled(false);
        outcome_ = std::move(opened);
    });
}

std::optional<engine::Status> AudioOutput::openResult() {
    std::optional<engine::Status> r;
    {
        std::lock_guard lock(mutex_);
        r.swap(outcome_);
    }
    if (r && opener_.joinable()) opener_.join();
    return r;
}

void AudioOutput::waitOpened() {
    if (opener_.joinable()) opener_.join();
}

engine::Status AudioOutput::open() {
    if (device_) return engine::okStatus();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return engine::fail(std::string("no audio device: ") + SDL_GetError());
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms a pull
    want.callback = &AudioOutput::pull;
    want.userdata = this;
    SDL_AudioSpec got{};
    // The format stays float (SDL converts if the card wants another); rate and channels may differ.
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (dev == 0) {
        std::string err = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return engine::fail(std::move(err));
    }
    rate_ = got.freq;
    channels_ = got.channels;
    device_ = dev;
    {
        std::lock_guard lock(mutex_);
        if (mixer_) {
            mixer_->setOutputRate(rate_);
            mixer_->setPulled(true);
        }
    }
    SDL_PauseAudioDevice(dev, 0);
    return engine::okStatus();
}

void AudioOutput::close() {
    waitOpened();
    if (!device_) return;
    SDL_CloseAudioDevice(device_.load());  // returns once the audio thread has stopped
    device_ = 0;
    rate_ = channels_ = 0;
    {
        std::lock_guard lock(mutex_);
        if (mixer_) mixer_->setPulled(false);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::attach(std::shared_ptr<engine::AudioMixer> mixer) {
    std::shared_ptr<engine::AudioMixer> old;
    {
        std::lock_guard lock(mutex_);
        if (mixer == mixer_) return;
        old = std::move(mixer_);
        mixer_ = std::move(mixer);
        if (mixer_ && device_) {
            mixer_->setOutputRate(rate_);
            mixer_->setPulled(true);
        } else if (mixer_ && opening_) {
            mixer_->setPulled(true);  // held until the device opening meanwhile pulls it
        }
    }
    if (old) old->setPulled(false);
}

void AudioOutput::pull(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    const int channels = std::max(1, out->channels_.load());
    const int frames = bytes / static_cast<int>(sizeof(float) * channels);
    std::shared_ptr<engine::AudioMixer> mixer;
    {
        std::lock_guard lock(out->mutex_);
        mixer = out->mixer_;
    }
    if (mixer)
        mixer->render(reinterpret_cast<float*>(stream), frames, channels);
    else
        std::memset(stream, 0, static_cast<size_t>(bytes));
    out->frames_.fetch_add(frames);
}

}  // namespace window
