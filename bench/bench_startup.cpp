// Process start to the entry scene's first frame: the headless game run for one frame
// (`--seconds` of one step), whole-process wall time including its exit. 0 starts with an
// empty data folder each time (a first launch: the build's stamp and meshes beside the game
// stand in for the check, and a copy of the executable without them checks in full); 1 starts
// again on the same folder (a later launch). CATGAME_BENCH_EXE runs another build of the game.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool RunOnce(const std::string& exe, const std::string& dataDir) {
    std::vector<std::string> args = {exe, "--headless", "--seconds", "0.01", "--step", "0.01", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    const char* other = std::getenv("CATGAME_BENCH_EXE");
    std::string exe = other ? other : CATGAME_EXE;
    fs::path dir = fs::temp_directory_path() / ("bench-startup-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    if (!RunOnce(exe, dir.string())) { // the later launch's folder; also a check that the game starts
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        if (state.range(0) == 0) {
            state.PauseTiming();
            fs::remove_all(dir);
            state.ResumeTiming();
        }
        if (!RunOnce(exe, dir.string())) {
            state.SkipWithError("the game did not start");
            break;
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
