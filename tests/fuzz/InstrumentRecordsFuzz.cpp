// libFuzzer target: the first byte chooses the calibration record, the diagnostics data of an analyzer, the
// gas selection, the status-text tokens, a calibration wizard's record or the recorded data of a port-volume or volume
// run; the rest is read as that record (which must write and read back to the same bytes), taken as a text of UTF-16
// units followed by the values, or handed to the wizard as a records block.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "instrument/calib/CalGasSel.h"
#include "instrument/calib/CalPortVolumes.h"
#include "instrument/calib/CalPressZero.h"
#include "instrument/calib/CalServo.h"
#include "instrument/calib/CalVolume.h"
#include "instrument/model/CalData.h"
#include "instrument/model/DiagData.h"
#include "instrument/model/InstConfigK614.h"
#include "RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const auto wizardConfig = std::make_shared<CInstConfigK614>(1);
  const SCalWizardRefs refs{wizardConfig, nullptr, nullptr, nullptr, nullptr, nullptr};
  switch (data[0] % 11) {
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
    case 4:
      return NFuzz::CheckRecordRoundTrip(
          [&refs](uint8_t) { return std::make_unique<CCalPressZeroWizard>(nullptr, refs); }, data, size);
    case 5:
      return NFuzz::CheckRecordRoundTrip(
          [&refs](uint8_t) { return std::make_unique<CCalMatchXDucerWizard>(nullptr, refs); }, data, size);
    case 6:
      return NFuzz::CheckRecordRoundTrip([&refs](uint8_t) { return std::make_unique<CCalServoWizard>(nullptr, refs); },
                                         data, size);
    case 7:
      return NFuzz::CheckRecordRoundTrip(
          [&refs](uint8_t) { return std::make_unique<CCalPortVolumesWizard>(nullptr, refs); }, data, size);
    case 8: {
      // A records block as the transport hands it on: the size the block's counts claim.
      static CCalPortVolumesWizard wizard(nullptr, refs);
      const std::vector<uint8_t> block(data + 1, data + size);
      wizard.OnRecords(block.data(), static_cast<uint32_t>(block.size()));
      for (int p = 0; p < 3; ++p)
        if (!(wizard.GetDeviation(p) >= 0) && !std::isnan(wizard.GetDeviation(p))) std::abort();
      if (wizard.GetPortsWithValues() > 3 || wizard.GetRunShown() < 1 || wizard.GetRunShown() > 3) std::abort();
      return 0;
    }
    case 9:
      return NFuzz::CheckRecordRoundTrip([&refs](uint8_t) { return std::make_unique<CCalVolumeWizard>(nullptr, refs); },
                                         data, size);
    case 10: {
      static CCalVolumeWizard volume(nullptr, refs);
      const std::vector<uint8_t> block(data + 1, data + size);
      volume.OnRecords(block.data(), static_cast<uint32_t>(block.size()));
      volume.ComputeStatistics(true);
      if (volume.GetAveragingCount() > 9 && volume.GetRecordCount() == 0) std::abort();
      return 0;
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
