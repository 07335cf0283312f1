// The gas-adsorption user report type: its record against struct-made bytes, the data sets and titles of its
// parts, the built-in results its scripts ask for, and the data a part's job copies.
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "persistence/containers/Meta.h"
#include "python/gasads/UDRGasScript.h"
#include "python/gasads/UDRGasType.h"
#include "sample/PythonFixture.h"

namespace {

using NGasAds::CPyScript;
using NGasAds::CUDRType;
using NGasAds::SCreateGasScript;

// The record as stored: five parts (part 1 with a script of its own, the others as made), the library with
// script 4; legacy adds the header that version 1 begins with.
std::string StoredType(int version, bool legacy = false) {
  return sampletest::PythonBytes(R"(
def cstr(t):
    b = t.encode('utf-16le')
    return bytes([0xE0]) + struct.pack('<HI', 1, len(b) + 2 if t else 0) + (b + b'\0\0' if t else b'')
def part(selected, overlays, ident, title, start, end, relative):
    return bytes([1]) + struct.pack('<ihI', selected, overlays, ident) + cstr(title) + bytes([2]) + \
        struct.pack('<ddH', start, end, relative)
out += bytes([)" + std::to_string(version) +
                                 R"(])
if )" + (legacy ? "True" : "False") +
                                 R"(:
    out += cstr('User Defined') + cstr('') + struct.pack('<IHH', 7, 1, 2)
out += part(1, 1, 4, 'Mine', 0.0, 600.0, 0)
for i in range(4):
    out += part(0, 0, 0, 'User Report', 0.0, 1.0, 1)
out += bytes([2]) + struct.pack('<II', 1, 5) + struct.pack('<I', 4) + cstr('b') + cstr("x = 'bet'") + \
    struct.pack('<I', 1)
)");
}

std::string Written(CUDRType& type) {
  std::ostringstream out;
  type.CDataContainer::Write(out);
  return out.str();
}

bool ReadInto(CUDRType& type, const std::string& bytes) {
  std::istringstream in(bytes);
  return type.CDataContainer::Read(in);
}

}  // namespace

TEST(UDRGasType, RecordOfBothVersionsReadsAndIsWrittenAsVersionTwo) {
  const std::string v2 = StoredType(2);
  ASSERT_FALSE(v2.empty());
  for (const std::string& stored : {v2, StoredType(1, true)}) {
    CUDRType type(nullptr);
    ASSERT_TRUE(ReadInto(type, stored));
    const NGasAds::SUDRConfig& first = *type.GetConfig(0);
    EXPECT_EQ(first.selected, 1);
    EXPECT_EQ(first.includeOverlays, 1);
    EXPECT_EQ(first.scriptId, 4u);
    EXPECT_EQ(first.title.ToUtf8(), "Mine");
    EXPECT_TRUE(first.pressureRange.IsAbsolute());
    EXPECT_EQ(first.pressureRange.GetEnd(), 600.0);
    EXPECT_EQ(type.GetGasState().library->GetScriptText(4).ToUtf8(), "x = 'bet'");
    EXPECT_EQ(Written(type), v2);
  }
  // A library count past the bytes fails the read without making scripts.
  std::string truncated = v2.substr(0, v2.size() - 40);
  CUDRType type(nullptr);
  EXPECT_FALSE(ReadInto(type, truncated));
  EXPECT_LE(type.GetGasState().library->GetScriptCount(), 1u);
}

TEST(UDRGasType, PartsDataSetsTitlesAndRanges) {
  CUDRType type(nullptr);
  EXPECT_EQ(type.GetConfig(1)->title.ToUtf8(), "User Report");
  GADList list;
  EXPECT_EQ(type.GetPartDataSetCount(list, 0), 0u);
  for (int i = 0; i < 4; ++i) list.Add(std::make_unique<GAD>(nullptr));
  NGasAds::SUDRConfig& part = *type.GetConfig(2);
  EXPECT_EQ(type.GetPartDataSetCount(list, 2), 0u);  // no script chosen
  part.selected = 1;
  EXPECT_EQ(type.GetPartDataSetCount(list, 2), 1u);
  part.includeOverlays = 1;
  EXPECT_EQ(type.GetPartDataSetCount(list, 2), 4u);
  EXPECT_EQ(type.GetPartDataSetCount(list, 5), 0u);
  // In an interactive window the type's own switch decides, whatever the part says.
  type.SetInteractive(true);
  type.SetInteractivePerDataSet(false);
  EXPECT_EQ(type.GetPartDataSetCount(list, 2), 1u);
  part.includeOverlays = 0;
  type.SetInteractivePerDataSet(true);
  EXPECT_EQ(type.GetPartDataSetCount(list, 2), 4u);
  type.SetInteractive(false);
  EXPECT_EQ(type.GetInstanceCount(list), 1);

  EXPECT_EQ(SCreateGasScript::MakeTitlePrefix(part, 2).ToUtf8(), "Part 3 : ");
  part.title = u"Fit";
  EXPECT_EQ(SCreateGasScript::MakeTitlePrefix(part, 2).ToUtf8(), "Fit : ");

  // The options' range reaches every part.
  type.SetReportPressureRange({0.0, 760.0, 0});
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(type.GetConfig(i)->pressureRange.IsAbsolute());
    EXPECT_EQ(type.GetConfig(i)->pressureRange.GetEnd(), 760.0);
  }
}

TEST(UDRGasType, KeysOfTheScriptsAreRequestedOnceInIdOrder) {
  CUDRType type(nullptr);
  CUDRScripts& library = *type.GetGasState().library;
  const uint32_t tplot = library.AddScript(u"t", u"r = hvl.report(\"tplot\", 'x')");
  const uint32_t both = library.AddScript(u"b", u"hvl.report('tplot', 'x'); hvl.report('bet', 'surface area')");
  const uint32_t none = library.AddScript(u"n", u"bet = 1");
  type.GetConfig(0)->scriptId = tplot;
  type.GetConfig(1)->scriptId = both;
  type.GetConfig(2)->scriptId = none;
  GADList list;
  type.PrepareReportData(list);
  ASSERT_EQ(type.GetReportRequests().size(), 2u);
  EXPECT_EQ(type.GetReportRequests()[0].first, 103);
  EXPECT_EQ(type.GetReportRequests()[0].second.ToUtf8(), "bet");
  EXPECT_EQ(type.GetReportRequests()[1].first, 105);

  // A part whose script is not in the library ends the search for every key.
  type.GetConfig(0)->scriptId = 99;
  type.PrepareReportData(list);
  EXPECT_TRUE(type.GetReportRequests().empty());

  // While an interactive window shows part 2 only, only its keys count.
  type.GetConfig(0)->scriptId = tplot;
  type.GetConfig(1)->shownInteractively = 1;
  type.SetInteractive(true);
  type.PrepareReportData(list);
  EXPECT_EQ(type.GetReportRequests().size(), 2u);
  type.GetConfig(1)->shownInteractively = 0;
  type.GetConfig(0)->shownInteractively = 1;
  type.PrepareReportData(list);
  ASSERT_EQ(type.GetReportRequests().size(), 1u);
  EXPECT_EQ(type.GetReportRequests()[0].second.ToUtf8(), "tplot");
}

TEST(UDRGasScript, PointsOfTheRangeNotExcludedAndTheParameters) {
  GAD set(nullptr);
  // Adsorption 0.05 .. 0.4, desorption back from the shared top point 0.4.
  const double relative[] = {0.05, 0.1, 0.2, 0.3, 0.4, 0.25, 0.1};
  std::vector<CPressureData> points;
  for (double p : relative) {
    CPressureData point = CPressureData::CPressureDataValues(p * 760.0, p, p, 1.0, 0);
    point.SetValue(kQuantityColumn, p * 100.0);
    points.push_back(point);
  }
  set.SetReportTypes({103, CUDRType::kReportTypeId});
  points[1].SetFlag(1, true);  // 0.1 excluded from the user report
  points[2].SetFlag(0, true);  // 0.2 excluded from BET only
  set.CopyMainPoints(points);
  set.SetCounts(5, 3);
  set.Record().m_analysisTemperature = 298.0;
  for (const CPressureRange& range : {CPressureRange(0.05, 0.3, 1), CPressureRange(0.3, 0.05, 1)}) {
    const auto data = CPyScript::MakeData(set, range);
    EXPECT_EQ(data->relativePressures, (std::vector<double>{0.05, 0.2, 0.3, 0.25, 0.1}));
    EXPECT_EQ(data->adsorptionCount, 3);
    EXPECT_EQ(data->quantitiesAdsorbed[1], 20.0);
    // Equal temperatures: the whole analysis free space is cold.
    EXPECT_EQ(data->numbers.at("cold part of analysis freespace"), data->numbers.at("cold freespace"));
    EXPECT_EQ(data->numbers.at("warm part of analysis freespace"), 0.0);
    EXPECT_EQ(data->numbers.count("zerith upper stem volume"), 0u);
  }
  // The turning point that both branches share is handed once.
  EXPECT_EQ(CPyScript::MakeData(set, CPressureRange(0.3, 0.5, 1))->relativePressures, (std::vector<double>{0.3, 0.4}));

  GADList list;
  list.Add(std::make_unique<GAD>(nullptr));
  CPyScript job(std::make_shared<CUDRSubReport>(), u"Part 1 : ", {{103, u"bet"}}, CPressureRange(), list, 1,
                u"import hvl");
  CPyValue parameters = CPyValue::Dict();
  ASSERT_TRUE(job.FillParameters(parameters));
  EXPECT_TRUE(parameters.Find("Overlay")->Entries().empty());
  for (const char* key : {"SampleInfo", "ScanData", "ReportData"}) {
    ASSERT_EQ(parameters.Find(key)->Entries().size(), 1u) << key;
    EXPECT_EQ(parameters.Find(key)->Entries()[0].first.AsInt(), 0);
  }
  EXPECT_NE(parameters.Find("ReportData")->Entries()[0].second.Find("bet"), nullptr);
  ASSERT_EQ(parameters.Find("Isotherm")->Items().size(), 10u);
  EXPECT_EQ(parameters.Find("AdsorptiveData")->Items().size(), 1u);
  EXPECT_TRUE(parameters.Find("Import")->Entries().empty());
}

TEST(UDRGasType, DescriptionNamesEveryPartsMembers) {
  ASSERT_TRUE(NGasAds::RegisterUDRTypeDescriptions());
  CUDRType type(nullptr);
  type.GetConfig(1)->title = u"Mine";
  type.GetGasState().library->AddScript(u"one", u"pass");
  const NMeta::STypeValue tree = NMeta::DescribeObject(&type);
  ASSERT_EQ(tree.members.size(), 1u);
  const NMeta::STypeValue& state = tree.members[0];
  ASSERT_EQ(state.members.size(), 6u);  // five parts and the library
  EXPECT_EQ(state.members[1].label.ToUtf8(), "Part 2 : ");
  const NMeta::STypeValue& part = state.members[1];
  ASSERT_EQ(part.members.size(), 5u);
  EXPECT_EQ(part.members[3].label.ToUtf8(), "Name");
  EXPECT_EQ(part.members[3].value.ToUtf8(), "Mine");
  EXPECT_EQ(part.members[4].label.ToUtf8(), "Report range (Pressure)");
  EXPECT_EQ(state.members[5].members.at(0).members.at(0).value.ToUtf8().rfind("[1] one (", 0), 0u);
}
