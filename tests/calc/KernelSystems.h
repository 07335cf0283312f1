// The published N2 77 K carbon-slit kernel of resources/kernels as a DFT model file, and the DFT systems of
// the measured isotherms of tests/data/isotherms on it: real workloads for the solver's tests and benchmark.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/DFTModelWriter.h"
#include "calc/pores/DFTCalc.h"

namespace calctest {

// Widths in Å (the file's nm x 10), one kernel row per relative pressure; kind 1: every width takes part.
inline SDFTModelFile PublishedKernel(const std::string& sourceDir) {
  SDFTModelFile file;
  file.kind = 1;
  file.identifier = "N2 at 77 K, carbon slit pores";
  std::ifstream in(sourceDir + "/resources/kernels/DFT-N2-77K-carbon-slit.csv");
  std::string line;
  const auto numbers = [](const std::string& text) {
    std::vector<double> values;
    std::istringstream cells(text);
    for (std::string cell; std::getline(cells, cell, ',');) values.push_back(cell.empty() ? 0 : std::stod(cell));
    return values;
  };
  if (!std::getline(in, line)) return file;
  std::vector<double> widths = numbers(line);
  for (size_t j = 1; j < widths.size(); ++j) file.widths.push_back(widths[j] * 10);
  while (std::getline(in, line)) {
    std::vector<double> row = numbers(line);
    if (row.size() != widths.size()) continue;
    file.pressures.push_back(row[0]);
    file.kernel.emplace_back(row.begin() + 1, row.end());
  }
  return file;
}

// The adsorption branch of a measured isotherm (or the whole isotherm, desorption after it): relative
// pressures and mmol/g.
struct SMeasuredBranch {
  std::vector<double> pressures;
  std::vector<double> quantities;
};

inline SMeasuredBranch AdsorptionBranch(const std::string& sourceDir, const std::string& name,
                                        bool withDesorption = false) {
  SMeasuredBranch branch;
  std::ifstream in(sourceDir + "/tests/data/isotherms/" + name);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    std::string p, q, kind;
    std::getline(cells, p, ',');
    std::getline(cells, q, ',');
    std::getline(cells, kind, ',');
    if (!withDesorption && kind.rfind("adsorption", 0) != 0) continue;
    branch.pressures.push_back(std::stod(p));
    branch.quantities.push_back(std::stod(q));
  }
  return branch;
}

inline const char* const kMeasuredIsotherms[] = {"mcm41-n2-77k.csv", "nay-n2-77k.csv", "silica-n2-77k.csv"};

// The system the DFT fit of the branch on the kernel solves.
inline SDFTSystem KernelSystem(const SDFTModelFile& kernel, const SMeasuredBranch& branch, double lambda) {
  std::istringstream bytes(kernel.Bytes());
  CDFTModel model;
  model.Read(bytes);
  if (model.PrepareForIsotherm(branch.pressures, branch.quantities) != CDFTModel::kValid) return SDFTSystem{};
  return BuildDFTSystem(model, lambda, lambda > 0);
}

}  // namespace calctest
