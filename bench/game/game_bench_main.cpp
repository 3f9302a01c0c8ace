// The game benchmarks' one entry point: the process pinned to one core, Bullet's allocations counted,
// and the game's own log lines kept out of the table.

#include <sched.h>

#include <cstdio>
#include <string_view>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "engine/core/log.h"
#include "game_under_test.h"

int main(int argc, char** argv) {
    // One core: the game runs on one thread, and a pinned process is not moved between cores mid-race.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    bench::CountBulletAllocations();
    // The finishers' names the racers log would break up the table.
    engine::Log::SetSink([](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::RemoveDataFolder();
    return 0;
}
