// The non-negative least squares of a DFT fit (the 100 x 100 kernel's system, with and without the
// log-spaced penalty rows) against scipy.optimize.nnls on the same matrix, timed in the same run: the
// counter scipy_ms is the median of scipy's time per solve.
#include <algorithm>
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

#include "calc/DFTModelWriter.h"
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

struct SNnlsSystem {
  explicit SNnlsSystem(double lambda) {
    const calctest::SDFTModelFile file = calctest::StepKernel(100, 100, 3.5, 300);
    std::vector<double> areas;
    for (double w : file.widths) areas.push_back(40 * std::exp(-std::pow((std::log(w) - 3.2) / 0.6, 2)));
    std::vector<double> quantities;
    for (const std::vector<double>& row : file.kernel) {
      double sum = 0;
      for (size_t j = 0; j < row.size(); ++j) sum += row[j] * areas[j];
      quantities.push_back(sum);
    }
    std::istringstream bytes(file.Bytes());
    CDFTModel model;
    model.Read(bytes);
    model.PrepareForIsotherm(file.pressures, quantities);
    system = BuildDFTSystem(model, lambda, lambda > 0);
    for (uint32_t r = 0; r < system.m_rows.size(); ++r) largest = std::max(largest, system.m_rhs[r]);
    scipyMs = TimeScipy();
  }

  // The solver as the DFT fit sets it up.
  void Configure(CNumNNLS& nnls) const {
    nnls.SetStartMode(CNumNNLS::kAllFree);
    nnls.SetTolerance(1e-7);
    nnls.SetGradientThreshold(1e-5 * largest);
    nnls.SetMaxIterations(100);
  }

  double TimeScipy() const {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("nnlsbench" + std::to_string(::getpid()) + ".txt");
    {
      std::ofstream out(path);
      out.precision(17);
      const CDoubleMatrix& a = system.m_matrix;
      out << a.GetRowCount() << ' ' << a.GetColumnCount() << '\n';
      for (uint32_t i = 0; i < a.GetRowCount(); ++i) {
        for (uint32_t j = 0; j < a.GetColumnCount(); ++j) out << a.GetAt(i, j) << ' ';
        out << system.m_rhs[i] << '\n';
      }
    }
    const std::string program =
        "import sys, timeit, numpy\n"
        "from scipy.optimize import nnls\n"
        "rows = [[float(v) for v in l.split()] for l in open(sys.argv[1]).readlines()[1:]]\n"
        "m = numpy.array(rows)\n"
        "a, b = numpy.ascontiguousarray(m[:, :-1]), m[:, -1].copy()\n"
        "t = sorted(timeit.repeat(lambda: nnls(a, b), number=20, repeat=7))\n"
        "print(t[3] / 20 * 1000)\n";
    const std::string output = PythonOutput(program, path.string());
    std::filesystem::remove(path);
    try {
      return std::stod(output);
    } catch (...) {
      return 0;
    }
  }

  SDFTSystem system;
  double largest = 0;
  double scipyMs = 0;
};

void BM_NNLS_DFTSystem(benchmark::State& state, double lambda) {
  static const SNnlsSystem plain(0.0);
  static const SNnlsSystem penalised(0.05);
  const SNnlsSystem& s = lambda > 0 ? penalised : plain;
  CNumNNLS nnls(&s.system.m_matrix, &s.system.m_rhs);
  s.Configure(nnls);
  for (auto _ : state) {
    nnls.Invalidate();
    nnls.Run();
    benchmark::DoNotOptimize(nnls.GetSolution().GetCount());
  }
  state.counters["scipy_ms"] = s.scipyMs;
}
BENCHMARK_CAPTURE(BM_NNLS_DFTSystem, lambda0, 0.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NNLS_DFTSystem, log_lambda, 0.05)->Unit(benchmark::kMillisecond);

}  // namespace
