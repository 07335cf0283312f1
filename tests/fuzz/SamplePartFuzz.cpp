// libFuzzer target: the first byte picks a part record of a sample (log, information, identification
// control, tube, degas conditions) and the rest is read as that record. A record that reads must
// write, read back and write again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/RecordRoundTrip.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return NFuzz::CheckRecordRoundTrip(MakePart, data, size);
}
