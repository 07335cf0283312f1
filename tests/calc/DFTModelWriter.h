// Writes DFT model files by the file layout, for the tests and the benchmark.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/text/Str.h"

namespace calctest {

// Plain field values for one model file. The three tables start empty, so a caller fills them
// before calling Bytes() if the file is to hold a kernel.
struct SDFTModelFile {
  uint8_t version = 2;
  uint16_t kind = 0;
  uint16_t type = 1;
  uint16_t geometry = 1;
  double bathTemperature = 77.3;
  std::string gas = "N2";
  std::string identifier = "N2 at 77 K, slit pores";
  std::string text3 = "test";
  std::string text4 = "";
  double rhoMin = 0;
  std::vector<double> pressures;
  std::vector<double> widths;
  std::vector<std::vector<double>> kernel;  // one row per pressure
  // Stored counts other than the real ones (0: the real ones).
  uint32_t storedKernelRows = 0;
  uint32_t storedPressureCount = 0;

  // Writes the fields one after another without padding, in a fixed order. The numbers are copied
  // from memory, so their byte order is that of the machine running the test.
  std::string Bytes() const {
    std::ostringstream out;
    const auto raw = [&](const void* p, size_t n) {
      out.write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
    };
    const auto u16 = [&](uint16_t v) { raw(&v, 2); };
    const auto u32 = [&](uint32_t v) { raw(&v, 4); };
    const auto f64 = [&](double v) { raw(&v, 8); };
    raw(&version, 1);
    u16(kind);
    u16(type);
    u16(geometry);
    f64(bathTemperature);
    const std::string* texts[] = {&gas, &identifier, &text3, &text4};
    const size_t narrow[] = {4, 40, 40, 128};
    for (int i = 0; i < 4; ++i) {
      // From version 2 on a text carries its own length. Earlier versions have fields of fixed
      // width instead, 212 bytes for the four texts together.
      if (version >= 2) {
        CStr::FromUtf8(*texts[i]).WriteBinary(out);
      } else {
        // The zero fill pads short texts, so "N2" becomes N, 2, 0, 0. A text that fills its field
        // or is longer is cut to it and has no terminator.
        std::string field(narrow[i], '\0');
        std::memcpy(field.data(), texts[i]->data(), std::min(texts[i]->size(), narrow[i]));
        raw(field.data(), field.size());
      }
    }
    f64(rhoMin);
    // An override changes only the count, not the numbers that follow, so the file can contradict
    // itself. Zero cannot be forced while the table has entries.
    u32(storedPressureCount ? storedPressureCount : static_cast<uint32_t>(pressures.size()));
    for (double p : pressures) f64(p);
    u32(static_cast<uint32_t>(widths.size()));
    for (double w : widths) f64(w);
    u32(storedKernelRows ? storedKernelRows : static_cast<uint32_t>(kernel.size()));
    // The column count comes from the widths, so each kernel row must hold exactly widths.size()
    // values.
    u32(static_cast<uint32_t>(widths.size()));
    for (const std::vector<double>& row : kernel)
      for (double v : row) f64(v);
    return out.str();
  }
};

// A kernel of sharp filling steps: pore w fills near p = exp(−12/w), with a thin film before.
inline SDFTModelFile StepKernel(uint32_t pressureCount, uint32_t widthCount, double smallest = 4,
                                double largest = 200) {
  SDFTModelFile file;
  file.rhoMin = 0.06;  // about half filled
  // Evenly spaced in ln p from 1e-6 to 0.98. The divisor is the count minus one, so at least two
  // points are needed, and likewise for the widths.
  for (uint32_t i = 0; i < pressureCount; ++i)
    file.pressures.push_back(std::exp(std::log(1e-6) + (std::log(0.98) - std::log(1e-6)) * i / (pressureCount - 1)));
  for (uint32_t j = 0; j < widthCount; ++j)
    file.widths.push_back(smallest * std::pow(largest / smallest, static_cast<double>(j) / (widthCount - 1)));
  for (double p : file.pressures) {
    std::vector<double> row;
    for (double w : file.widths) {
      // A logistic curve in ln p, half way up at ln p = −12/w: p ≈ 0.05 for w = 4 and p ≈ 0.94 for
      // w = 200.
      const double filling = 1 / (1 + std::exp(-(std::log(p) + 12 / w) / 0.15));
      row.push_back(0.23 * (0.1 + 0.9 * filling) * w / 3.5);
    }
    file.kernel.push_back(row);
  }
  return file;
}

}  // namespace calctest
