// The cost of a whole run from outside: qvn-batch on a one-line script beside bc on the same
// line, and the terminal program's start as far as it goes without a terminal.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

// A file holding `text`, made once in the temporary folder.
std::string scriptFile(const char* name, const char* text) {
  std::string path = std::string(P_tmpdir) + "/" + name;
  if (std::FILE* f = std::fopen(path.c_str(), "w")) {
    std::fputs(text, f);
    std::fclose(f);
  }
  return path;
}

// Runs `argv` with no input and its output discarded; false when it could not run or failed.
// `cpu` gets the child's user and system time in seconds, `peakKiB` what the kernel counts as
// its largest resident size.
bool runOnce(char* const argv[], double& cpu, long& peakKiB) {
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int started = posix_spawn(&pid, argv[0], &io, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&io);
  if (started != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  peakKiB = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The largest resident size of one run of `argv`, in KiB, as GNU time reports it; 0 when
// unknown. A child of this program would count this program's own pages from before its exec,
// so the run is started by time, which is small.
long peakResidentKiB(char* const argv[]) {
  static std::string report = std::string(P_tmpdir) + "/qvn_bench_peak.txt";
  std::string time = "/usr/bin/time", format = "-f", peakField = "%M", output = "-o";
  char* timed[16] = {time.data(), format.data(), peakField.data(), output.data(), report.data()};
  int n = 5;
  for (int i = 0; argv[i] && n < 15; ++i) timed[n++] = argv[i];
  timed[n] = nullptr;
  double cpu = 0;
  long unused = 0;
  if (!runOnce(timed, cpu, unused)) return 0;
  long kib = 0;
  if (std::FILE* f = std::fopen(report.c_str(), "r")) {
    if (std::fscanf(f, "%ld", &kib) != 1) kib = 0;
    std::fclose(f);
  }
  return kib;
}

// Times whole runs of `argv` by the cpu time the child used, the measure a user's machine pays.
void measureRuns(benchmark::State& state, char* const argv[]) {
  for (auto _ : state) {
    double cpu = 0;
    long peak = 0;
    if (!runOnce(argv, cpu, peak)) {
      state.SkipWithError((std::string(argv[0]) + " did not run").c_str());
      return;
    }
    state.SetIterationTime(cpu);
  }
  state.counters["peak_KiB"] = static_cast<double>(peakResidentKiB(argv));
}

void BM_StartQvnBatchOneLine(benchmark::State& state) {
  static std::string script = scriptFile("qvn_bench_start.qvn", "1+1\n");
  std::string program = QVN_BATCH_PROGRAM;
  char* argv[] = {program.data(), script.data(), nullptr};
  measureRuns(state, argv);
}
BENCHMARK(BM_StartQvnBatchOneLine)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_StartBcOneLine(benchmark::State& state) {
  static std::string script = scriptFile("qvn_bench_start.bc", "1+1\n");
  std::string program = "/usr/bin/bc", option = "-l";
  char* argv[] = {program.data(), option.data(), script.data(), nullptr};
  measureRuns(state, argv);
}
BENCHMARK(BM_StartBcOneLine)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);

// The terminal program up to its first answer: it loads what a session loads (the screen
// library too) but stops before it needs a terminal.
void BM_StartQvnVersion(benchmark::State& state) {
  std::string program = QVN_PROGRAM, option = "--version";
  char* argv[] = {program.data(), option.data(), nullptr};
  measureRuns(state, argv);
}
BENCHMARK(BM_StartQvnVersion)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace
