// libFuzzer target: arbitrary bytes as a DFT model file (from a stream and from a file, then prepared
// for an isotherm) and as the records of the six thickness-curve equations; an equation record that
// reads must write and read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calc/Equation.h"
#include "calc/pores/DFTModel.h"
#include "calc/UserDefinedEquation.h"
#include "FuzzSupport.h"

namespace {

void CheckRoundTrip(Equation& equation, const std::string& bytes) {
  std::istringstream in(bytes);
  if (!equation.Read(in)) return;
  std::ostringstream first;
  equation.Write(first);
  std::istringstream again(first.str());
  if (!equation.Read(again)) std::abort();
  std::ostringstream second;
  equation.Write(second);
  if (first.str() != second.str()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::istringstream in(bytes);
    CDFTModel model;
    model.Read(in);
    if (model.IsValid()) model.PrepareForIsotherm({1e-5, 0.1, 0.5, 0.95}, {10, 100, 150, 300});
  }
  if (size < 4096) {
    const CStr path = CStr::FromUtf8(NFuzz::WriteTempFile("model.DF2", data, size));
    const SDFTModelHeader header(path);
    const CDFTModel fromFile(path);
    if (fromFile.IsValid() != (fromFile.m_status == CDFTModel::kValid)) std::abort();
  }
  std::vector<std::unique_ptr<Equation>> equations;
  equations.push_back(std::make_unique<HalseyEquation>());
  equations.push_back(std::make_unique<HarkinsEquation>());
  equations.push_back(std::make_unique<CCarbonEquation>());
  equations.push_back(std::make_unique<BroekhoffDeBoerEquation>());
  equations.push_back(std::make_unique<KrukJaroniecSayariEquation>());
  equations.push_back(std::make_unique<UserDefinedEquation>());
  for (const std::unique_ptr<Equation>& equation : equations) {
    CheckRoundTrip(*equation, bytes);
    equation->Thickness(0.2);
  }
  return 0;
}
