// libFuzzer target: the first byte picks a conversion of imported data into the analysis conditions
// (KVX, "OTH", GASDATM.DAT, GASDAT.DAT) or the conditions record reader; the rest is the record. No
// conversion may read past the record, and a record that reads must write and read back the same.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/RecordBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const CRecordBlock record(std::span<const uint8_t>(data + 1, size - 1));
  CGasAdsAnalysisCond cond(nullptr);
  CStr message;
  const uint16_t mode = data[0] & 0x10 ? 1 : 0;
  const double po = data[0] & 0x20 ? 760.0 : 0.0;
  switch (data[0] % 5) {
    case 0: cond.SetFromKvxRecord(message, record); break;
    case 1: cond.SetFromOthRecord(message, mode, record, po); break;
    case 2: cond.SetFromGasdatmRecord(message, mode, record, po); break;
    case 3: cond.SetFromGasdatRecord(message, mode, record, po, data[0] & 0x40 ? 4 : 0, data[0] & 0x80); break;
    default: {
      std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
      if (!cond.Read(in)) break;
      std::ostringstream out;
      if (!cond.Write(out)) std::abort();
      std::istringstream again(out.str());
      CGasAdsAnalysisCond second(nullptr);
      if (!second.Read(again)) std::abort();
      std::ostringstream out2;
      second.Write(out2);
      if (out2.str() != out.str()) std::abort();
      break;
    }
  }
  return 0;
}
