// The parts of other subsystems in a sample (analysis conditions, report options), made by their
// subsystems' factories: a save writes them back byte for byte and a reopened sample holds their values.
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/document/GasAdsSample.h"
#include "sample/document/SampleFileEnvironment.h"
#include "sample/document/SamplePart.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/RecordFixtures.h"

namespace {

// The stored bytes of one subset of a file.
class CStoredBytes : public CFileHVI {
 public:
  // The given number is what GetSubsetType reports, so this one class can read any subset that a
  // test names.
  explicit CStoredBytes(uint16_t type) : m_type(type) {}
  uint16_t GetSubsetType() const override { return m_type; }
  void SetDefaults() override { m_bytes.clear(); }
  // Takes everything up to the end of the stream without parsing it. istreambuf_iterator skips no
  // whitespace, so a comparison covers every byte of the record. An empty stream also counts as
  // read and leaves m_bytes empty.
  bool Read(std::istream& in) override {
    m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }
  // Writing reports failure, as the class holds bytes for comparison and has no record of its own
  // to save.
  bool Write(std::ostream&) override { return false; }
  const std::string& Bytes() const { return m_bytes; }

 private:
  uint16_t m_type;
  std::string m_bytes;
};

// Builds on the sample file environment and adds a temporary folder, so that each test saves and
// reopens its sample under real paths.
class SamplePartsTest : public sampletest::CSampleFileEnvironment {
 protected:
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }
  // Reads one subset of a closed sample as raw bytes and closes the file whether or not the read
  // worked. A file that does not open and a subset that does not read both give an empty string.
  // Two failures would therefore compare equal, which is why the callers first check that the size
  // is above 1.
  static std::string Stored(const CFileSpec& path, uint16_t type) {
    auto file = GetFileManager()->OpenFile(nullptr, path, kHVIReading, false, CSubsetFile::kModeRead);
    if (!file) return std::string();
    CStoredBytes bytes(type);
    const bool ok = file->ReadSubset(bytes, false);
    GetFileManager()->CloseFile(nullptr, file);
    return ok ? bytes.Bytes() : std::string();
  }

  testsupport::TempFolder m_tmp{"sampleparts-", "/tmp"};
};

TEST_F(SamplePartsTest, ReportOptionsKeepTheirRecordThroughASave) {
  const CFileSpec path = Path("a.SMP");
  {
    // The inner block ends the sample's life before Stored opens the same path, so the bytes come
    // from the finished file and not from an object still in memory.
    CGasAdsSample sample(path, kHVIEditing);
    ASSERT_TRUE(sample.HasAllParts());
    // The sample hands out its report options by a more general type. The cast gives null if the
    // factory made another class, and the assertion then stops the test before the pointer is
    // used.
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
    ASSERT_TRUE(options);
    options->SetName(u"Kept options");
    options->SetTubeDiameter(5.5);
    options->SetTranspirationSwitch(1);
    options->SelectReport(103);
    // The reduction reads the sample's own options.
    options->SetSmoothing(1);
    // An empty file spec saves the sample under the path it was opened with, which is where Stored
    // looks next.
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }
  const std::string first = Stored(path, CGasAdsSample::kReportOptionsType);
  ASSERT_GT(first.size(), 1u);
  {
    CGasAdsSample sample(path, kHVIEditing);
    ASSERT_FALSE(sample.IsUnusable());
    // Changes a different part, so the second save has something new to write while the report
    // options are left as they were read. Any difference in their bytes must then come from
    // reading and writing them back.
    sample.GetGasAdsSmpInfo()->SetLineText(2, u"edited");
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }
  EXPECT_EQ(Stored(path, CGasAdsSample::kReportOptionsType), first);

  // The third opening checks values instead of bytes. Equal bytes alone would not show that the
  // reader puts each value back in its place.
  CGasAdsSample sample(path, kHVIReading);
  auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
  ASSERT_TRUE(options);
  EXPECT_EQ(options->GetName(), CStr(u"Kept options"));
  EXPECT_EQ(options->GetTubeDiameter(), 5.5);
  // The switch was set as the number 1 and is read back here as a truth value.
  EXPECT_TRUE(options->GetThermalTranspiration());
  EXPECT_TRUE(options->IsSelected(103));
  EXPECT_TRUE(options->GetSmoothing());
  EXPECT_EQ(sample.GetGasAdsSmpInfo()->GetTextField(2), CStr(u"edited"));
}

TEST_F(SamplePartsTest, AnalysisConditionsKeepTheirRecordThroughASave) {
  const CFileSpec path = Path("c.SMP");
  {
    CGasAdsSample sample(path, kHVIEditing);
    ASSERT_TRUE(sample.HasAllParts());
    auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions());
    ASSERT_TRUE(conditions);
    conditions->SetDescription(u"Kept conditions");
    conditions->SetCollectType(CGasAdsAnalysisCond::kCollectByDosing);
    conditions->SetAbsolutePressure(true);
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }
  const std::string first = Stored(path, CGasAdsSample::kAnalysisConditionsType);
  ASSERT_GT(first.size(), 1u);
  // The record starts with its version byte. The cast to uint8_t matters because char may be
  // signed, and a byte above 127 would then compare as a negative number.
  EXPECT_EQ(static_cast<uint8_t>(first[0]), CGasAdsAnalysisCond::kVersion);
  {
    CGasAdsSample sample(path, kHVIEditing);
    ASSERT_FALSE(sample.IsUnusable());
    // As with the report options, the edit is in the sample information, so the conditions pass
    // through this save untouched.
    sample.GetGasAdsSmpInfo()->SetLineText(2, u"edited");
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }
  EXPECT_EQ(Stored(path, CGasAdsSample::kAnalysisConditionsType), first);

  CGasAdsSample sample(path, kHVIReading);
  auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions());
  ASSERT_TRUE(conditions);
  EXPECT_EQ(conditions->GetDescription(), CStr(u"Kept conditions"));
  EXPECT_EQ(conditions->GetCollectType(), CGasAdsAnalysisCond::kCollectByDosing);
  EXPECT_TRUE(conditions->IsAbsolutePressure());
  EXPECT_EQ(sample.GetGasAdsSmpInfo()->GetTextField(2), CStr(u"edited"));
  // The collected data takes its gas from the conditions' adsorptive.
  ASSERT_TRUE(sample.GetCollectedData());
  // Compares addresses, not contents. The collected data has to refer to the very adsorptive
  // object inside the conditions; an equal copy would fail here and would miss later changes to
  // the conditions.
  EXPECT_EQ(sample.GetCollectedData()->GetAdsorptive(), &conditions->GetAnalysisAdsorptive());
}

}  // namespace
