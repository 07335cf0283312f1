// libFuzzer target: the first byte picks a part record of a sample (log, information, identification
// control, tube, degas conditions) and the rest is read as that record. A record that reads must
// write, read back and write again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "sample/degascond/DegasCond.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/log/SampleLog.h"
#include "sample/tube/SampleTube.h"

namespace {

std::unique_ptr<CDataContainer> MakePart(uint8_t selector) {
  switch (selector % 5) {
    case 0: return std::make_unique<CSampleLog>(nullptr);
    case 1: return std::make_unique<CGasAdsSmpInfo>(nullptr);
    case 2: return std::make_unique<NewSampleIDControl>();
    case 3: return std::make_unique<CSampleTube>(nullptr);
    default: return std::make_unique<CDegasCond>(nullptr);
  }
}

std::string WriteBytes(CDataContainer& record) {
  std::ostringstream out;
  if (!record.Write(out)) std::abort();
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  auto part = MakePart(data[0]);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  if (!part->Read(in)) return 0;
  const std::string first = WriteBytes(*part);
  auto copy = MakePart(data[0]);
  std::istringstream again(first);
  if (!copy->Read(again)) std::abort();
  if (WriteBytes(*copy) != first) std::abort();
  return 0;
}
