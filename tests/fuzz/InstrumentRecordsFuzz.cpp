// libFuzzer target: the first byte chooses the calibration record, the diagnostics data of an analyzer, the
// gas selection or the status-text tokens; the rest is read as that record (which must write and read back to the same
// bytes) or taken as a text of UTF-16 units followed by the values.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "instrument/calib/CalGasSel.h"
#include "instrument/model/CalData.h"
#include "instrument/model/DiagData.h"
#include "instrument/model/InstConfigK614.h"
#include "RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 4) {
    case 0:
      return NFuzz::CheckRecordRoundTrip([](uint8_t) { return std::make_unique<CCalData>(CFileSpec(), 1); }, data,
                                         size);
    case 1:
      return NFuzz::CheckRecordRoundTrip([](uint8_t) { return std::make_unique<CDiagDataK618>(nullptr, nullptr); },
                                         data, size);
    case 2: {
      static const auto config = std::make_shared<CInstConfigK614>(1);
      return NFuzz::CheckRecordRoundTrip([](uint8_t) { return std::make_unique<CCalGasSel>(config, nullptr); }, data,
                                         size);
    }
    default: {
      // The text up to the first zero unit, then as many floats as remain.
      std::u16string text;
      size_t pos = 1;
      for (; pos + 1 < size; pos += 2) {
        const char16_t c = static_cast<char16_t>(data[pos] | (data[pos + 1] << 8));
        if (c == 0) {
          pos += 2;
          break;
        }
        text.push_back(c);
      }
      std::vector<float> values((size > pos ? size - pos : 0) / sizeof(float));
      if (!values.empty()) std::memcpy(values.data(), data + pos, values.size() * sizeof(float));
      const CStr out = ReplaceStatusTokens(CStr(text), static_cast<int>(values.size()), values.data());
      if (out.GetLength() < 0) std::abort();
      return 0;
    }
  }
}
