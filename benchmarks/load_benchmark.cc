// The time and resident memory that it takes a host to load every library with dlopen.

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Measures a load in a forked child, so a round starts in a process where no earlier round has
// opened a library. The child writes its time and memory into a Cost that it shares with the
// parent through an anonymous mapping. The parent waits for it, passes the time on as manual time,
// and reports the memory of the last round.
struct Cost {
  double seconds;
  double resident_bytes;
};

double ResidentBytes() {
  double total_pages = 0, resident_pages = 0;
  std::ifstream("/proc/self/statm") >> total_pages >> resident_pages;
  return resident_pages * sysconf(_SC_PAGESIZE);
}

bool Load(const std::vector<std::string>& files, Cost& cost) {
  const double resident_before = ResidentBytes();
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& file : files) {
    // RTLD_NOW binds functions here, inside the timed span, and RTLD_GLOBAL lets libraries later
    // in the list resolve symbols in this one.
    if (!dlopen((LIBRARY_DIR "/" + file).c_str(), RTLD_NOW | RTLD_GLOBAL)) return false;
  }
  cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.resident_bytes = ResidentBytes() - resident_before;
  return true;
}

// Loads the runtime, which heads the load order, and the libraries whose file names contain
// `pattern`, each time in a new process.
void LoadLibraries(benchmark::State& state, const char* pattern) {
  std::vector<std::string> files;
  std::ifstream order(LOAD_ORDER_FILE);
  for (std::string file, needs; std::getline(order, file, ':') && std::getline(order, needs);) {
    if (files.empty() || file.find(pattern) != std::string::npos) files.push_back(file);
  }

  auto* cost = static_cast<Cost*>(
      mmap(nullptr, sizeof(Cost), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  for (auto _ : state) {
    // _exit skips the exit handlers and the flushing of buffers that the child copied from the
    // parent.
    if (fork() == 0) _exit(Load(files, *cost) ? 0 : 1);
    // An exit code of 1 and death by a signal both leave a status other than 0.
    if (int status = -1; wait(&status) < 0 || status != 0) {
      throw std::runtime_error("a library did not load");
    }
    state.SetIterationTime(cost->seconds);
  }
  state.counters["libraries"] = files.size();
  state.counters["resident_MiB"] = cost->resident_bytes / (1 << 20);
  munmap(cost, sizeof(Cost));
}
BENCHMARK_CAPTURE(LoadLibraries, messages, "_proto.so")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadLibraries, all, ".so")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
