#!/usr/bin/env bash
# Runs the frame, invocation, preference and button-press benchmarks of two or more Release builds
# side by side: each round runs every build in turn (the order rotating between rounds), pinned to
# one core, and prints the medians. Usage: bench/compare_engine.sh ROUNDS CORE BUILD_DIR...
# (a BUILD_DIR is a CMake Release build with the bench targets; a build without a benchmark skips it).
set -euo pipefail
rounds=${1:?rounds}; core=${2:?core}; shift 2
builds=("$@")
benches=(engine_frame_bench invoke_bench prefs_bench button_press_bench)
for ((r = 1; r <= rounds; ++r)); do
    echo "## round $r: $(uptime)"
    n=${#builds[@]}
    for bench in "${benches[@]}"; do
        for ((i = 0; i < n; ++i)); do
            b=${builds[$(((i + r - 1) % n))]}
            exe="$b/bench/$bench"
            [[ -x $exe ]] || continue
            taskset -c "$core" "$exe" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
                --benchmark_min_time=0.2 2>/dev/null | grep '_median' | sed "s|^|$b |"
        done
    done
done
