// Whole sample files of the journeys' library (tests/journeys/lib/sample_file.py, written from the stored
// layouts): the program opens one as it opens any file and reduces its points to what the library was asked
// for; a sample the program saves decodes there with no byte left over.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/PoAndTDC.h"
#include "persistence/files/FileManager.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/document/GasAdsSample.h"
#include "sample/document/SampleFileEnvironment.h"
#include "sample/document/SamplePart.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/RecordFixtures.h"

namespace {

// The source folder is joined to the path at compile time, so the library is found whatever
// directory the test runs in.
constexpr char kLibrary[] = ALDRANE_SOURCE_DIR "/tests/journeys/lib";

// A measured point: the absolute pressure, in the unit of Po, and the quantity adsorbed.
struct SPoint {
  double pressure;
  double quantity;
};

// Passes files between the program and the Python library in both directions. The base class
// registers the document types and the report options that opening a whole sample needs.
class SampleFileLayoutTest : public sampletest::CSampleFileEnvironment {
 protected:
  std::string Path(const std::string& name) const { return (m_tmp.Path() / name).string(); }
  static testsupport::ProgramResult Python(const std::string& script) {
    // The library's folder goes to the front of the module search path, so its modules are taken
    // before others of the same name. Paths and texts are placed between single quotes in the
    // script and therefore must not contain a quote or a backslash.
    return testsupport::RunProgram({testsupport::kSystemPython, "-c",
                                    "import sys\nsys.path.insert(0, '" + std::string(kLibrary) + "')\n" + script});
  }

  testsupport::TempFolder m_tmp{"smplayout-", "/tmp"};
};

// Seventeen significant digits are enough for a double to be read back unchanged, which lets the
// tests compare stored values exactly. The longest such text has 24 characters, so 40 bytes
// suffice.
std::string Repr(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

void ExpectClose(double actual, double expected, const char* what, size_t i) {
  // The tolerance is relative: for a pressure of 745 it is about 7.5e-7. The tiny constant keeps
  // the bound above zero when the expected value is 0.
  EXPECT_LE(std::fabs(actual - expected), 1e-9 * std::fabs(expected) + 1e-300) << what << " of point " << i;
}

TEST_F(SampleFileLayoutTest, ProgramReducesAWrittenSampleToTheAskedPoints) {
  // 50 points: 33 of adsorption up to p/Po 0.99, then 17 of desorption, quantities far from round numbers.
  const double po = 752.5, bath = 77.35, mass = 0.2375;
  const uint16_t adsorption = 33;
  std::vector<SPoint> points;
  for (int i = 0; i < 50; ++i) {
    // Adsorption climbs from 0.001 at i = 0 to 0.99 at i = 32. Desorption starts at 0.95 for i =
    // 33 and falls to 0.05 at i = 49.
    const double rel = i < adsorption ? 0.001 + 0.989 * i / (adsorption - 1) : 0.95 - 0.9 * (i - adsorption) / 16.0;
    // The 1.5 added on desorption separates the two branches, so a point reduced with the wrong
    // branch's quantity would be noticed.
    points.push_back({rel * po, 150.0 * rel / (1.0 + 7.0 * rel) + 3.25 * rel + (i >= adsorption ? 1.5 : 0.0)});
  }
  std::string list = "[";
  // Each pair is followed by a comma, the last one included, which Python accepts in a list.
  for (const SPoint& p : points) list += "(" + Repr(p.pressure) + ", " + Repr(p.quantity) + "),";
  list += "]";
  const std::string path = Path("written.SMP");
  const auto made = Python("import sample_file\nsample_file.write_sample('" + path + "', " + list + ", " +
                           std::to_string(adsorption) + ", " + Repr(bath) + ", " + Repr(po) + ", " + Repr(mass) +
                           ", line1='Layout sample 7')\n");
  ASSERT_EQ(made.exitCode, 0) << made.output;

  // The file is opened by path alone, without naming a class. The cast then shows that the program
  // recognised it as a gas-adsorption sample.
  auto opened = OpenSubsetFile(CFileSpec(CStr::FromUtf8(path)), kHVIReading, false);
  auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
  ASSERT_TRUE(sample);
  ASSERT_TRUE(sample->HasAllParts());
  EXPECT_FALSE(sample->IsUnusable());
  EXPECT_EQ(sample->GetDescription(), CStr(u"Layout sample 7"));
  EXPECT_EQ(sample->GetGasAdsSmpInfo()->GetSampleMass().GetValue(), mass);
  EXPECT_EQ(sample->GetStatus(), 1);
  auto* options = dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions());
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->IsSelected(102));

  CGasAdsCollectedData* data = sample->GetCollectedData();
  ASSERT_TRUE(data);
  // Po, temperature and count are stored values and must come back bit for bit, so no tolerance is
  // used.
  EXPECT_EQ(data->GetPo(), po);
  EXPECT_EQ(data->GetAnalysisTemperature(), bath);
  EXPECT_EQ(data->GetAdsorptionCount(), adsorption);
  std::vector<double> pressures, relative, adsorbed;
  ASSERT_EQ(data->CopyColumnsToArrays(pressures, relative, adsorbed, false), points.size());
  // All three arrays must have the full length before the loop below indexes them.
  ASSERT_EQ(relative.size(), points.size());
  ASSERT_EQ(adsorbed.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    // The stored pressure is compared exactly, while the copied columns may differ by rounding and
    // go through ExpectClose.
    EXPECT_EQ(data->GetCollectedPoints().GetAt(static_cast<uint16_t>(i)).GetValue(0), points[i].pressure) << i;
    ExpectClose(pressures[i], points[i].pressure, "pressure", i);
    ExpectClose(relative[i], points[i].pressure / po, "relative pressure", i);
    ExpectClose(adsorbed[i], points[i].quantity, "quantity adsorbed", i);
  }
}

TEST_F(SampleFileLayoutTest, SampleSavedByTheProgramDecodesWholly) {
  // The stand-in of the isotherm type stores a record of its own under 313, which is not the isotherm's.
  SetDefaultReportList(frameworktest::MakeStandInList({{101, 305, 0, 1, true, u"Options"}}));
  const std::string path = Path("saved.SMP");
  {
    // The sample lives in its own block, so it is saved and destroyed before the library reads the
    // file.
    CGasAdsSample sample(CFileSpec(CStr::FromUtf8(path)), kHVIEditing);
    ASSERT_TRUE(sample.HasAllParts());
    sample.GetGasAdsSmpInfo()->SetLineText(1, u"Saved 9");
    ASSERT_TRUE(sample.AddLogEntry(1700000000, u"entry 9"));
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }
  // Every record of the sample's parts decodes (unknown report-type records stay raw), no byte left over.
  const auto read = Python("import sample_file\ns = sample_file.read_sample('" + path +
                           "')\nprint(s['info']['lines'][0], '|', s['log']['entries'][-1]['text'], '|', "
                           "' '.join(sorted(n for n in s['raw'] if not n.startswith('subset_'))))\n");
  ASSERT_EQ(read.exitCode, 0) << read.output;
  // The record names are sorted, which makes the output independent of their order in the file.
  // Names beginning with subset_, the records left raw, are filtered out by the script.
  EXPECT_EQ(read.output,
            "Saved 9 | entry 9 | adsorptive attributes collected collected_adsorptive conditions degas info log "
            "prep_backfill_adsorptive psat_adsorptive report_options sample term_backfill_adsorptive tube\n");
}

// A method and an analysis-conditions file saved by the program decode there record by record; a
// conditions file the library writes loads with its values (the target table's points among them).
TEST_F(SampleFileLayoutTest, MethodAndConditionsFilesDecodeAndLoad) {
  SetDefaultReportList(frameworktest::MakeStandInList({{101, 305, 0, 1, true, u"Options"}}));
  const std::string method = Path("saved.MTH"), saved = Path("saved.ANC"), written = Path("written.ANC");
  {
    CGasAdsMethod doc(CFileSpec(CStr::FromUtf8(method)), kHVIEditing);
    ASSERT_TRUE(doc.HasAllParts());
    doc.GetGasAdsSmpInfo()->SetLineText(1, u"Method 9");
    ASSERT_TRUE(doc.SaveAsFile(CFileSpec()));
    // A conditions file is a document of its own, saved without a sample or method around it.
    CGasAdsAnalysisCond conditions(CFileSpec(CStr::FromUtf8(saved)), kHVIEditing);
    conditions.SetDescription(u"Saved conditions");
    ASSERT_TRUE(conditions.SaveAsFile(CFileSpec()));
  }
  // One script reads both files. After the loop s still refers to the second one, so the last line
  // printed describes the conditions file.
  const auto read =
      Python("import sample_file\nfor p in ('" + method + "', '" + saved +
             "'):\n    s = sample_file.read_sample(p)\n"
             "    print(' '.join(sorted(n for n in s['raw'] if n != 'subset_305')))\n"
             "print(s['conditions']['description'], '|', len(s['conditions']['target_table']['points']))\n");
  ASSERT_EQ(read.exitCode, 0) << read.output;
  // The method holds the records id_control and method, which the saved sample lacks, and has no
  // sample record. The conditions file carries just its conditions, four adsorptives and the
  // attributes, and its new target table has one point.
  EXPECT_EQ(read.output,
            "adsorptive attributes collected conditions degas id_control info log method prep_backfill_adsorptive "
            "psat_adsorptive report_options term_backfill_adsorptive tube\n"
            "adsorptive attributes conditions prep_backfill_adsorptive psat_adsorptive term_backfill_adsorptive\n"
            "Saved conditions | 1\n");

  // The container is put together by hand: one conditions record under 302 and four adsorptives,
  // argon for 320 and 336 and nitrogen for 334 and 335. The description is written twice, in the
  // record and as attribute 4.
  const auto made = Python(
      "import sample_records as r, subset_file as f\n"
      "subsets = [(302, r.conditions_record(745.5, 87.25, 'Ar', 'Written conditions'))] + "
      "[(t, r.adsorptive_record('Ar' if t in (320, 336) else 'N2')) for t in (334, 336, 335, 320)]\n"
      "open('" +
      written + "', 'wb').write(f.write_container(subsets, [(0, 'K618'), (4, 'Written conditions')]))\n");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  CGasAdsAnalysisCond conditions(CFileSpec(CStr::FromUtf8(written)), kHVIReading);
  EXPECT_FALSE(conditions.IsDamaged());
  EXPECT_EQ(conditions.GetDescription(), CStr(u"Written conditions"));
  EXPECT_EQ(conditions.GetPoAndT().GetBathTemperature().GetValue(), 87.25);
  EXPECT_EQ(conditions.GetAnalysisAdsorptive().GetGasName(), CStr(u"Ar"));
  const CPressureTable& targets = conditions.GetPressureTable();
  // The count is asserted first because the loop below reads five points by index.
  ASSERT_EQ(targets.GetCount(), 5u);
  // The script passes no target points, so these five are the ones conditions_record writes by
  // itself. Value 1 of a point is its relative pressure.
  const double relative[] = {0.05, 0.1, 0.2, 0.3, 0.99};
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(targets.GetPoint(i).GetValue(1), relative[i]) << i;
    EXPECT_EQ(targets.GetPoint(i).GetDoseIncrement(), 1.0) << i;
  }
}

}  // namespace
