// libFuzzer target: arbitrary bytes as a fluid file; a file that reads is set up and asked Z and both
// saturation calls, which must end with an answer or a failure.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/fluid/Fluid.h"
#include "platform/fluid/FluidFile.h"

namespace fl = platform::fluid;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!NFuzz::WantsSeeds()) return 0;
  // Three power terms of four numbers each make the smallest seed; the parser check below refuses
  // an equation with none.
  const std::string head =
      "CO2  !chemical formula\n# seed\nname carbon dioxide\nmolar-mass 44.0098 g/mol\n"
      "gas-constant 8.31451\ncritical-temperature 304.1282\ncritical-pressure 7377.3\n"
      "critical-density 10.6249063\ntriple-temperature 216.592\ntriple-pressure 517.95\n"
      "power 3\n 0.388568232032 0 1 0\n 2.93854759427 0.75 1 0\n -5.5867188535 1 1 0\n";
  NFuzz::AddSeed("power.fld", head);
  // Adds the optional sections after the same head, so mutation starts from text that already has
  // them.
  NFuzz::AddSeed("all.fld", head +
                                "gaussian 1\n -213.654886883 1 2 25 325 1.16 1\n"
                                "non-analytic 1\n -0.666422765408 3.5 0.875 0.3 0.7 0.3 10 275\n"
                                "sublimation 517.95 2\n -14.740846 1\n 2.4327015 1.9\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The view carries its own length, since the input has no terminating zero.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fl::FluidEquation equation;
  std::string error;
  if (!fl::ParseFluidFile(text, equation, error)) {
    // A refusal must give its reason.
    if (error.empty()) std::abort();
    return 0;
  }
  if (equation.formula.size() > 32 || equation.power.empty() || equation.power.size() > fl::kMaxFluidTerms) {
    std::abort();
  }
  const fl::Fluid fluid(equation);
  // Halfway from triple to critical temperature: the seed's 216.592 and 304.1282 give 260.3601.
  const double t = equation.tripleTemperature + 0.5 * (equation.criticalTemperature - equation.tripleTemperature);
  if (auto rho = fluid.VapourDensity(t, 0.5 * equation.triplePressure)) {
    // No density is an accepted answer. Writing the test as !(x > 0) also catches NaN, which x <=
    // 0 would let through.
    if (!(*rho > 0) || !std::isfinite(fluid.Compressibility(t, *rho))) std::abort();
  }
  if (auto sat = fluid.SaturationAtTemperature(t, false)) {
    if (!(sat->pressure > 0)) std::abort();
    // Feeds the pressure just found back in; the result is ignored, as the call only has to
    // return.
    fluid.SaturationAtPressure(sat->pressure, true);
  }
  return 0;
}
