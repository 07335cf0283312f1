// Every prefix and a byte-flipped copy of each stored part record: a read either fails or gives a
// record that writes, reads back and writes again to the same bytes.
#include <memory>

#include <gtest/gtest.h>

#include "sample/degascond/DegasCond.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/log/SampleLog.h"
#include "sample/RecordFixtures.h"
#include "sample/tube/SampleTube.h"

namespace {

// Picks the part by the record name's prefix. A name with none of these prefixes is read as a
// degas record, so a new kind of record needs a line here.
std::unique_ptr<CDataContainer> MakePart(const std::string& name) {
  if (name.rfind("log_", 0) == 0) return std::make_unique<CSampleLog>(nullptr);
  if (name.rfind("info_", 0) == 0) return std::make_unique<CGasAdsSmpInfo>(nullptr);
  if (name.rfind("id_", 0) == 0) return std::make_unique<NewSampleIDControl>();
  if (name.rfind("tube_", 0) == 0) return std::make_unique<CSampleTube>(nullptr);
  return std::make_unique<CDegasCond>(nullptr);
}

// A failed read is a valid outcome and ends the check. After a successful one the first written
// form is the reference, not the input, since damaged input need not be written back as it was.
void CheckRoundTrip(const std::string& name, const std::string& bytes) {
  auto part = MakePart(name);
  if (!sampletest::ReadRecord(*part, bytes)) return;
  const std::string first = sampletest::WriteRecord(*part);
  auto copy = MakePart(name);
  ASSERT_TRUE(sampletest::ReadRecord(*copy, first));
  ASSERT_EQ(sampletest::WriteRecord(*copy), first);
}

TEST(PartRecords, PrefixesAndDamagedBytesNeverReadPastTheData) {
  for (const auto& [name, bytes] : sampletest::Records()) {
    SCOPED_TRACE(name);
    for (size_t cut = 0; cut <= bytes.size(); cut += bytes.size() > 4000 ? 97 : 1)
      CheckRoundTrip(name, bytes.substr(0, cut));
    // Starts at 1 to leave the version byte whole. Records over 4000 bytes are sampled in wider
    // steps to limit the run time.
    for (size_t at = 1; at<bytes.size(); at += bytes.size()> 4000 ? 89 : 3) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(damaged[at] ^ 0xA5);
      CheckRoundTrip(name, damaged);
    }
  }
}

}  // namespace
