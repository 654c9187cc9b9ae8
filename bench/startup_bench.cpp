// Start-up time of the drawn game: from starting `kickstand play --window` to the first menu frame it
// has drawn (the program says "first frame drawn" on stdout under --fps), on the offscreen video
// driver. One untimed start first warms the shader cache and the file cache; each timed iteration is a
// whole new process. KICKSTAND_BENCH_BINARY names another build of the program to time (a before and
// after comparison in one run).

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

/// Seconds from spawning the program to its "first frame drawn" line; negative when it never says so.
const char* binary() {
    const char* other = std::getenv("KICKSTAND_BENCH_BINARY");
    return other && *other ? other : KICKSTAND_BINARY;
}

double startOnce() {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string save = "/tmp/kickstand-startup-bench.db";
    std::vector<std::string> args = {binary(), "play", "--window", "--no-vsync", "--fps", "--seconds", "0",
                                     "--save", save};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double seconds = -1;
    if (rc == 0) {
        FILE* f = fdopen(out[0], "r");
        char line[512];
        while (f && std::fgets(line, sizeof line, f)) {
            if (seconds < 0 && std::string(line).find("first frame drawn") != std::string::npos)
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        if (f) std::fclose(f);
        int status = 0;
        waitpid(pid, &status, 0);
    } else {
        close(out[0]);
    }
    return seconds;
}

void BM_StartToFirstMenuFrame(benchmark::State& state) {
    if (startOnce() < 0) {
        state.SkipWithError("kickstand drew no frame on the offscreen driver");
        return;
    }
    for (auto _ : state) {
        const double s = startOnce();
        if (s < 0) {
            state.SkipWithError("kickstand drew no frame");
            return;
        }
        state.SetIterationTime(s);
    }
}

BENCHMARK(BM_StartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
