// The non-negative least squares of DFT fits (the measured isotherms on the published kernel, with and without
// the log-spaced penalty rows), set up as the fit sets it up and from the free start, against
// scipy.optimize.nnls on the same matrix, timed in the same run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "calc/KernelSystems.h"
#include "calc/pores/DFTCalc.h"
#include "calc/pores/NumNNLS.h"

namespace {

// The standard output of Debian's python3 running the program with one argument (argument array, no shell).
std::string PythonOutput(const std::string& program, const std::string& argument) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::string python = "/usr/bin/python3", flag = "-c", text = program, arg = argument;
  char* argv[] = {python.data(), flag.data(), text.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, python.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
  ::close(pipeEnds[0]);
  if (spawned == 0) ::waitpid(pid, nullptr, 0);
  return output;
}

const std::string& SourceDir() {
  static const std::string dir = std::filesystem::current_path().string();
  return dir;
}

const calctest::SDFTModelFile& Kernel() {
  static const calctest::SDFTModelFile kernel = calctest::PublishedKernel(SourceDir());
  return kernel;
}

template <typename F>
double MedianMs(F&& run, int repeats) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
  return times[static_cast<size_t>(repeats / 2)];
}

// A file of numbers for the python step, removed with the object.
struct STempTable {
  explicit STempTable(const std::string& tag)
      : path(std::filesystem::temp_directory_path() / ("nnlsbench" + std::to_string(::getpid()) + tag + ".txt")) {}
  ~STempTable() { std::filesystem::remove(path); }
  std::filesystem::path path;
};

// scipy.optimize.nnls on the same matrix: the median of 15 rounds of 20 solves, in ms per solve.
double ScipyNnlsMs(const SDFTSystem& system) {
  STempTable table("nnls");
  {
    std::ofstream out(table.path);
    out.precision(17);
    const CDoubleMatrix& a = system.m_matrix;
    for (uint32_t i = 0; i < a.GetRowCount(); ++i) {
      for (uint32_t j = 0; j < a.GetColumnCount(); ++j) out << a.GetAt(i, j) << ' ';
      out << system.m_rhs[i] << '\n';
    }
  }
  const std::string program =
      "import sys, timeit, numpy\n"
      "from scipy.optimize import nnls\n"
      "m = numpy.loadtxt(sys.argv[1], ndmin=2)\n"
      "a, b = numpy.ascontiguousarray(m[:, :-1]), m[:, -1].copy()\n"
      "t = sorted(timeit.repeat(lambda: nnls(a, b), number=20, repeat=15))\n"
      "print(t[7] / 20 * 1000)\n";
  try {
    return std::stod(PythonOutput(program, table.path.string()));
  } catch (...) {
    return 0;
  }
}

// The solver as the DFT fit sets it up, or from the free start (every width factored first).
enum class ESetUp { kFit, kFreeStart };
void Configure(CNumNNLS& nnls, const SDFTSystem& system, ESetUp setUp) {
  SetUpDFTSolver(nnls, system);
  if (setUp == ESetUp::kFit) return;
  double largest = 0;
  for (uint32_t r = 0; r < system.m_rows.size(); ++r) largest = std::max(largest, system.m_rhs[r]);
  nnls.SetStartMode(CNumNNLS::kAllFree);
  nnls.SetGradientThreshold(1e-5 * largest);
}

// Each measured isotherm's system on the published kernel; after the timed loop the solver's median and
// scipy's on the same matrix, one after the other (ratio = ours / scipy's).
void BM_NNLS_KernelSystem(benchmark::State& state, const char* isotherm, double lambda, ESetUp setUp) {
  const SDFTSystem system = calctest::KernelSystem(Kernel(), calctest::AdsorptionBranch(SourceDir(), isotherm), lambda);
  if (system.m_matrix.GetColumnCount() == 0) {
    state.SkipWithError("the kernel or the isotherm was not read");
    return;
  }
  CNumNNLS nnls(&system.m_matrix, &system.m_rhs);
  Configure(nnls, system, setUp);
  const auto solve = [&] {
    nnls.Invalidate();
    nnls.Run();
    benchmark::DoNotOptimize(nnls.GetSolution().GetCount());
  };
  for (auto _ : state) solve();
  const double ours = MedianMs(solve, 101);
  const double scipy = ScipyNnlsMs(system);
  state.counters["ours_ms"] = ours;
  state.counters["scipy_ms"] = scipy;
  state.counters["ratio"] = scipy > 0 ? ours / scipy : 0;
}
BENCHMARK_CAPTURE(BM_NNLS_KernelSystem, mcm41, "mcm41-n2-77k.csv", 0.0, ESetUp::kFit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NNLS_KernelSystem, nay, "nay-n2-77k.csv", 0.0, ESetUp::kFit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NNLS_KernelSystem, silica, "silica-n2-77k.csv", 0.0, ESetUp::kFit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NNLS_KernelSystem, mcm41_log_lambda, "mcm41-n2-77k.csv", 0.05, ESetUp::kFit)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NNLS_KernelSystem, mcm41_free_start, "mcm41-n2-77k.csv", 0.0, ESetUp::kFreeStart)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NNLS_KernelSystem, nay_free_start, "nay-n2-77k.csv", 0.0, ESetUp::kFreeStart)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NNLS_KernelSystem, silica_free_start, "silica-n2-77k.csv", 0.0, ESetUp::kFreeStart)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NNLS_KernelSystem, mcm41_log_lambda_free_start, "mcm41-n2-77k.csv", 0.05, ESetUp::kFreeStart)
    ->Unit(benchmark::kMillisecond);

// The whole DFT fit of MCM-41 on the kernel against a kernel fit in Python done the way a published adsorption
// library does it (the kernel interpolated onto the measured pressures, the squared error minimised by SLSQP
// under x >= 0), timed in the same run: ratio = the reference's time / ours.
void BM_DFTFit_MCM41(benchmark::State& state) {
  const calctest::SMeasuredBranch branch = calctest::AdsorptionBranch(SourceDir(), "mcm41-n2-77k.csv");
  std::istringstream bytes(Kernel().Bytes());
  CDFTModel read;
  read.Read(bytes);
  const auto fit = [&] {
    CDFTModel model = read;
    CDFTCalc calc(model, branch.pressures, branch.quantities, 0, false);
    benchmark::DoNotOptimize(calc.GetWidths().GetCount());
    return calc.m_status;
  };
  if (const int32_t status = fit(); status != CDFTCalc::kComputed) {
    state.SkipWithError(("the fit failed with status " + std::to_string(status)).c_str());
    return;
  }
  for (auto _ : state) fit();
  const double ours = MedianMs(fit, 51);
  STempTable table("fit");
  {
    std::ofstream out(table.path);
    out.precision(17);
    for (double w : Kernel().widths) out << w << ' ';
    out << '\n';
    for (size_t i = 0; i < Kernel().pressures.size(); ++i) {
      out << Kernel().pressures[i];
      for (double v : Kernel().kernel[i]) out << ' ' << v;
      out << '\n';
    }
    out << "isotherm";
    for (size_t i = 0; i < branch.pressures.size(); ++i)
      out << ' ' << branch.pressures[i] << ' ' << branch.quantities[i];
    out << '\n';
  }
  const std::string program =
      "import sys, timeit, numpy\n"
      "from scipy import interpolate, optimize\n"
      "lines = open(sys.argv[1]).read().split('\\n')\n"
      "widths = [float(v) for v in lines[0].split()]\n"
      "rows = numpy.array([[float(v) for v in l.split()] for l in lines[1:-2]])\n"
      "iso = [float(v) for v in lines[-2].split()[1:]]\n"
      "pressure, loading = numpy.array(iso[0::2]), numpy.array(iso[1::2])\n"
      "def fit():\n"
      "    curves = [interpolate.interp1d(rows[:, 0], rows[:, 1 + j], bounds_error=False,\n"
      "              fill_value=(rows[0, 1 + j], rows[-1, 1 + j])) for j in range(len(widths))]\n"
      "    k = numpy.array([c(pressure) for c in curves])\n"
      "    def sum_squares(x):\n"
      "        return numpy.sum(numpy.square(numpy.multiply(k, x[:, None]).sum(axis=0) - loading)) / len(pressure)\n"
      "    r = optimize.minimize(sum_squares, numpy.zeros(len(widths)), method='SLSQP',\n"
      "        bounds=[(0, None)] * len(widths), constraints=[{'type': 'ineq', 'fun': lambda x: x}],\n"
      "        options={'ftol': 1e-04})\n"
      "    return r.x\n"
      "t = sorted(timeit.repeat(fit, number=1, repeat=7))\n"
      "print(t[3] * 1000)\n";
  double reference = 0;
  try {
    reference = std::stod(PythonOutput(program, table.path.string()));
  } catch (...) {
  }
  state.counters["ours_ms"] = ours;
  state.counters["reference_ms"] = reference;
  state.counters["ratio"] = ours > 0 ? reference / ours : 0;
}
BENCHMARK(BM_DFTFit_MCM41)->Unit(benchmark::kMillisecond);

}  // namespace
