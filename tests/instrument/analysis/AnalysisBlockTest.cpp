// The analysis block of a port, read back by a reader written from the block's field table.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/helpers/AnalysisRig.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "persistence/subsets/SubsetRegistry.h"

namespace analysisblock_test {

using analysisrig::CAnalysisRig;

// Each test makes a sample file, has Block build the binary block for it and compares the fields
// that come back as JSON. The reading side is a separate Python script, so a misplaced field shows
// up as a wrong value instead of cancelling out against the same mistake in the C++ code.
class AnalysisBlockTest : public CAnalysisRig {
 protected:
  // Builds the block of port for the sample file and reads it with the independent reader.
  rapidjson::Document Block(const CFileSpec& file, uint32_t port = 1, int kind = 0, uint32_t excludedStart = 0,
                            uint32_t excludedLength = 0, const std::vector<uint8_t>* start = nullptr) {
    CGasAnalysisSamplesData samples(3, 5, 72);
    samples.AssignSampleFile(port, file);
    samples.SetExcludedRange(port, excludedStart, excludedLength);
    // The builder writes into a copy of start, so the caller's buffer stays as it was and can
    // serve several calls. Without one the block begins as zeros.
    std::vector<uint8_t> block = start ? *start : std::vector<uint8_t>(CAnlysisState::kBlockSize, 0);
    CAnlysisState::BuildAnalysisBlock(samples.GetGasSamplePtr(port), {m_config.get(), &samples, kind, nullptr}, port,
                                      block.data());
    const std::string out = (m_folder.Path() / "block.bin").string();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before Python opens it.
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(block.data()), block.size());
    rapidjson::Document doc;
    // Full precision matters because some tests compare the parsed doubles exactly; RapidJSON's
    // default number parsing may be off in the last digits.
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(
        testsupport::CommandOutput({"/usr/bin/python3", ALDRANE_TEST_DATA_DIR "/analysis_block.py", out}).c_str());
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
    // compile in a function that returns a document.
    EXPECT_TRUE(doc.IsObject());
    return doc;
  }
  static std::vector<double> Floats(const rapidjson::Value& list) {
    std::vector<double> v;
    for (const auto& x : list.GetArray()) v.push_back(x.GetDouble());
    return v;
  }
};

TEST_F(AnalysisBlockTest, FieldsOfANormalSample) {
  const auto b = Block(MakeSample("a.SMP", {0.05, 0.1, 0.2}));
  // Block's default port is 1, which a byte left at zero could not imitate.
  EXPECT_EQ(1, b["port"].GetInt());
  EXPECT_EQ(8, b["gas_valve"].GetInt());  // N2 is the unit's first gas
  EXPECT_EQ(7, b["fs_valve"].GetInt());   // helium
  EXPECT_EQ(1, b["fs_measured"].GetInt());
  EXPECT_EQ(1, b["po_mode"].GetInt());  // Po option 0
  EXPECT_FLOAT_EQ(760.0f, b["po"].GetFloat());
  EXPECT_FLOAT_EQ(77.35f, b["bath"].GetFloat());
  EXPECT_EQ(5, b["constant5"].GetInt());
  EXPECT_FLOAT_EQ(0.003f, b["fs_factor"].GetFloat());
  EXPECT_EQ(24u, b["purge_interval"].GetUint());
  EXPECT_EQ(30u, b["purge_time"].GetUint());
  EXPECT_EQ(1, b["table_targets"].GetInt());
  EXPECT_EQ(0, b["fs_analysis"].GetInt());
  EXPECT_EQ(3, b["target_count"].GetInt());
  EXPECT_EQ(3, b["split"].GetInt());
  // The float literals are widened to double, so 0.05f becomes about 0.0500000007. Plain 0.05
  // would fail the exact comparison with the values read back. Comparing whole vectors also checks
  // that three targets are listed.
  const std::vector<double> expected = {0.05f, 0.1f, 0.2f};
  EXPECT_EQ(expected, Floats(b["targets"]));
}

TEST_F(AnalysisBlockTest, TargetsAsTheConditionsAndTheRunSayThem) {
  std::vector<double> ten, many;
  for (int i = 0; i < 10; ++i) ten.push_back(0.05 * (i + 1));
  // The targets run from 0.0003 to 0.75, and 2500 of them exceed the 2000 that the block is
  // expected to carry.
  for (int i = 0; i < 2500; ++i) many.push_back(0.0003 * (i + 1));
  // In "excluded", start 5 and length 3 drop indices 5, 6 and 7 of ten, so seven targets remain
  // and split is 5, the number sent before the gap. With no range excluded, split equals the
  // count. An empty sent list, as in "many", leaves only count, split and po checked.
  const struct {
    const char* name;
    std::vector<double> targets;
    bool absolute;
    uint32_t excludedStart, excludedLength;
    int count, split;
    float po;
    std::vector<int> sent;  // indices of the table's targets
  } cases[] = {
      {"absolute", {0.05, 0.1, 0.2}, true, 0, 0, 3, 3, 1000.0f, {0, 1, 2}},
      {"excluded", ten, false, 5, 3, 7, 5, 760.0f, {0, 1, 2, 3, 4, 8, 9}},
      {"many", many, false, 0, 0, 2000, 2000, 760.0f, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CFileSpec file =
        MakeSample(std::string(c.name) + ".SMP", c.targets,
                   [&](CGasAdsSample&, CGasAdsAnalysisCond& cond) { cond.SetAbsolutePressure(c.absolute); });
    const auto b = Block(file, 0, 0, c.excludedStart, c.excludedLength);
    EXPECT_EQ(c.count, b["target_count"].GetInt());
    EXPECT_EQ(c.split, b["split"].GetInt());
    EXPECT_FLOAT_EQ(c.po, b["po"].GetFloat());
    const std::vector<double> sent = Floats(b["targets"]);
    // Position i in the block is matched with table index sent[i]: in "excluded", position 5 must
    // hold target 8, which is 0.45. Both sides are narrowed to float because the table holds
    // doubles.
    for (size_t i = 0; i < c.sent.size(); ++i)
      EXPECT_EQ(static_cast<float>(c.targets[c.sent[i]]), static_cast<float>(sent[i])) << i;
  }
}

TEST_F(AnalysisBlockTest, NonIdealityFactorOrCompressibilityTable) {
  // A factor: the factor and no table.
  const auto factor = Block(MakeSample("f.SMP", {0.1}, [](CGasAdsSample&, CGasAdsAnalysisCond& cond) {
    cond.GetAnalysisAdsorptive().SetCompressibilityCorrection(true);
    cond.GetAnalysisAdsorptive().GetProperties().nonIdeality = DNonIdeality(6.6e-5);
  }));
  EXPECT_EQ(1u, factor["constant_nonideality"].GetUint());
  EXPECT_FLOAT_EQ(6.6e-5f, factor["nonideality_factor"].GetFloat());
  EXPECT_EQ(0u, factor["z_rows"].GetUint());
  // A table: its instrument form, and no factor.
  const auto table = Block(MakeSample("t.SMP", {0.1}, [](CGasAdsSample&, CGasAdsAnalysisCond& cond) {
    cond.GetAnalysisAdsorptive().SetCompressibilityCorrection(false);
    // Rows follow the three pressures and columns the two temperatures given to SetGrid below.
    CDoubleMatrix z(3, 2);
    for (uint32_t r = 0; r < 3; ++r)
      for (uint32_t k = 0; k < 2; ++k) z.SetAt(r, k, 1.0 - 0.001 * r - 0.0001 * k);
    // A failed ASSERT here leaves only the lambda; the block is still built and the checks below
    // still run.
    ASSERT_TRUE(cond.GetAnalysisAdsorptive().GetCompressibilityTable().SetGrid({0, 100, 200}, {77, 87}, z));
  }));
  EXPECT_EQ(0u, table["constant_nonideality"].GetUint());
  EXPECT_EQ(0.0f, table["nonideality_factor"].GetFloat());
  EXPECT_EQ(3u, table["z_rows"].GetUint());
  EXPECT_EQ(2u, table["z_columns"].GetUint());
  EXPECT_EQ((std::vector<double>{0, 100, 200}), Floats(table["z_pressures"]));
  EXPECT_EQ((std::vector<double>{77, 87}), Floats(table["z_temperatures"]));
  const std::vector<double> row = Floats(table["z_first_row"]);
  // ASSERT, so that a short row ends the test before row[1] is read.
  ASSERT_EQ(2u, row.size());
  EXPECT_FLOAT_EQ(1.0f, static_cast<float>(row[0]));
  EXPECT_FLOAT_EQ(0.9999f, static_cast<float>(row[1]));
}

TEST_F(AnalysisBlockTest, FieldsThatAPoOptionOrAFreeSpaceRunLeaveAlone) {
  // Po options 1 and 3 leave offset 64 as it was: a block started from zeros keeps 0 there.
  std::vector<uint8_t> dirty(CAnlysisState::kBlockSize, 0);
  // A nonzero marker tells an untouched byte from one that the builder set to 0, or to the 1 that
  // option 0 gives.
  dirty[64] = 9;
  for (uint16_t option : {1, 3}) {
    const auto b =
        Block(MakeSample("p" + std::to_string(option) + ".SMP", {0.1},
                         [&](CGasAdsSample&, CGasAdsAnalysisCond& cond) { cond.GetPoAndT().m_poOption = option; }),
              0, 0, 0, 0, &dirty);
    EXPECT_EQ(9, b["po_mode"].GetInt()) << option;
  }
  // A free-space analysis sends no targets and its flag.
  const auto fs = Block(MakeSample("fs.SMP", {0.1, 0.2}), 0, 5);
  // The sample itself has two targets, so the zero comes from the analysis kind, not from an empty
  // table.
  EXPECT_EQ(0, fs["target_count"].GetInt());
  EXPECT_EQ(1, fs["fs_analysis"].GetInt());
}

}  // namespace analysisblock_test
