// Preference store costs the frame loop pays: a read (many per frame) and the end-of-frame commit.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/preference_store.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

// Names shaped like the game's own keys, so hashing costs what it will in play.
std::vector<std::string> makeKeys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("level." + std::to_string(i) + ".best_time");
    return keys;
}

// A private directory in /tmp for one benchmark run, removed afterwards.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "kickstand-prefs-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_PrefsRead(benchmark::State& state) {
    const auto keys = makeKeys(200);
    PreferenceStore store;
    for (size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int32_t>(i));
    store.commit();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt(keys[i]));
        i = (i + 37) % keys.size();  // stride through the table rather than hit one hot entry
    }
}
BENCHMARK(BM_PrefsRead);

// The game passes its key constants as C strings, so each read also builds the std::string key.
void BM_PrefsReadCString(benchmark::State& state) {
    const auto keys = makeKeys(200);
    std::vector<const char*> names;
    PreferenceStore store;
    for (size_t i = 0; i < keys.size(); ++i) {
        store.setInt(keys[i], static_cast<int32_t>(i));
        names.push_back(keys[i].c_str());
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt(names[i]));
        i = (i + 37) % names.size();
    }
}
BENCHMARK(BM_PrefsReadCString);

void BM_PrefsCommit(benchmark::State& state) {
    ScratchDir dir;
    if (dir.path.empty()) {
        state.SkipWithError("cannot create a scratch directory");
        return;
    }
    const auto keys = makeKeys(200);
    const int changed = static_cast<int>(state.range(0));
    PreferenceStore store;
    if (auto opened = store.open((dir.path / "prefs.db").string()); !opened) {
        state.SkipWithError(opened.error().c_str());
        return;
    }
    for (size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], 0);
    store.commit();
    int32_t value = 0;
    for (auto _ : state) {
        ++value;
        for (int k = 0; k < changed; ++k) store.setInt(keys[k], value);
        store.commit();
    }
    store.sync();
    state.counters["keys/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * changed, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrefsCommit)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
