// Sound costs: synthesising the clips a scene names at its load, and mixing a pull of the audio
// device with N voices playing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/audio_mixer.h"
#include "platform/services/clip_synth.h"

namespace {

// The clips of the menu and of level 1, with the lengths their scene files give.
const std::vector<std::pair<std::string, float>> kMenuClips{{"click", 0.2f}, {"menuMusic", 95}};
const std::vector<std::pair<std::string, float>> kLevelClips{
    {"levelIntro", 40}, {"gameplayTrack", 150}, {"winJingle", 3}, {"engineLoop", 2}};
const std::vector<std::pair<std::string, float>> kCarClips{
    {"levelIntro", 12}, {"gameplayTrack", 150}, {"winJingle", 3}, {"engineLoop", 2},  {"crash", 1},
    {"reverseBeep", 1}, {"brakeSqueal", 1},     {"wiper", 2},     {"horn", 1},        {"radioChatter", 4},
    {"indicatorTick", 0.1f}, {"nitro", 2}};

void synthesise(benchmark::State& state, const std::vector<std::pair<std::string, float>>& clips) {
    for (auto _ : state)
        for (const auto& [name, length] : clips) benchmark::DoNotOptimize(engine::ClipSynth::make(name, length));
}

void BM_SynthMenuClips(benchmark::State& state) { synthesise(state, kMenuClips); }
void BM_SynthLevelClips(benchmark::State& state) { synthesise(state, kLevelClips); }
void BM_SynthCarLevelClips(benchmark::State& state) { synthesise(state, kCarClips); }
BENCHMARK(BM_SynthMenuClips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthLevelClips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthCarLevelClips)->Unit(benchmark::kMillisecond);

/// One pull of the device (1024 stereo frames at 48 kHz, 21 ms of sound) with N looping voices at
/// different pitches.
void BM_MixPull(benchmark::State& state) {
    engine::AudioMixer mixer(48000);
    const engine::ClipSamplesRef clip = engine::ClipSynth::make("engineLoop", 2);
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine::VoiceParams p;
        p.loop = true;
        p.pitch = 0.8f + 0.1f * static_cast<float>(i % 10);
        p.volume = 0.5f;
        mixer.play(static_cast<uint64_t>(i + 1), clip, p);
    }
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.render(out.data(), 1024, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixPull)->Arg(1)->Arg(8)->Arg(32);

}  // namespace
