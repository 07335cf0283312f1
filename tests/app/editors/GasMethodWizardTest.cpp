/*
 * Runs the writing steps of the gas method wizard without its user interface and checks the method
 * that results. The fixture registers the subset types and writes two gas files, which the
 * analysis step then reads. MakeMethod writes the degas table and the analysis conditions, saves
 * the method and opens it again, so the tests see what the file holds and not what was left in
 * memory. The last test adds the report step and compares the summary with one built from the
 * wizard's plan.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/editors/GasMethodWizard.h"
#include "app/editors/MethodWizardPlan.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/messages/UserMessage.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/isotherm/ModelReportTypes.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "reports/isotherm/SurfaceAreaReportTypes.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"

namespace {

using namespace NMethodWizardPlan;

// Turns choice numbers into a bit mask: {0, 1} gives 1 + 2 = 3 and {3, 5} gives 8 + 32 = 40. A
// repeated choice changes nothing, and choices must lie in 0 to 7 to fit the byte.
uint8_t Bits(std::initializer_list<int> choices) {
  uint8_t bits = 0;
  for (int c : choices) bits |= static_cast<uint8_t>(1u << c);
  return bits;
}

// The method's parts written by the wizard's steps, saved and read back from the file.
class GasMethodWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    InstallFakeLog(record);
    CreateFileManager(u"Aldrane K618");
    // Empties the shared registry first, so that the types come from the next line alone.
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    WriteGas("n2.ADP", u"N2");
    WriteGas("kr.ADP", u"Kr");
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((tmp.Path() / name).string())); }
  void WriteGas(const std::string& name, const char16_t* mnemonic) {
    CAdsorptiveDataSubset gas(Path(name), kHVIEditing, 320, CStr(u"N2"));
    // Overwrites the mnemonic and gas name, so kr.ADP describes Kr although the constructor is
    // given N2 for both files.
    gas.GetProperties().mnemonic = CStr(mnemonic);
    gas.GetProperties().gasName = CStr(mnemonic);
    ASSERT_TRUE(gas.SaveAsFile(CFileSpec()));
  }
  // Writes the method for the choices and reopens it from its file.
  std::unique_ptr<CGasAdsMethod> MakeMethod(int material, bool krypton, uint8_t checked, uint16_t morphology = 0) {
    // The counter gives each call its own file, wizard1.MTH and then wizard2.MTH, so a test may
    // make several methods.
    const CFileSpec path = Path("wizard" + std::to_string(++count) + ".MTH");
    {
      // The inner block ends this method's life before the same file is opened again.
      CGasAdsMethod method(path, kHVIEditing);
      // Uses EXPECT because an ASSERT returns without a value and cannot stand in a function that
      // returns a pointer.
      EXPECT_TRUE(method.HasAllParts());
      EXPECT_TRUE(CGasMethodWizard::WriteDegasTable(method, material, DefaultDegasTemperature(material)));
      EXPECT_TRUE(CGasMethodWizard::WriteAnalysisConditions(method, Path(krypton ? "kr.ADP" : "n2.ADP"), Path("n2.ADP"),
                                                            material, checked, morphology));
      // An empty spec saves to the path given at construction, which is where the method is
      // reopened below.
      EXPECT_TRUE(method.SaveAsFile(CFileSpec()));
    }
    std::unique_ptr<CCoordSubset> opened = OpenSubsetFile(path, kHVIReading, false);
    auto* method = dynamic_cast<CGasAdsMethod*>(opened.get());
    if (!method) return nullptr;
    // Gives up ownership only after the cast has succeeded; on the null return above, opened still
    // deletes the object.
    opened.release();
    return std::unique_ptr<CGasAdsMethod>(method);
  }
  static CGasAdsAnalysisCond& Conditions(CGasAdsMethod& method) {
    return *dynamic_cast<CGasAdsAnalysisCond*>(method.GetAnalysisConditions());
  }

  testsupport::TempFolder tmp{"wizard-", "/tmp"};
  std::shared_ptr<SFakeLogRecord> record;
  int count = 0;
};

TEST_F(GasMethodWizardTest, TheSavedMethodHoldsTheDegasStepsAndTargetPoints) {
  // Each row gives the wizard's input and the expected result. With krypton, checking all choices
  // still gives the single point 0.25, while choices 3 and 5 climb to 0.998 and come back down to
  // 0.1.
  const struct {
    int material;
    bool krypton;
    uint8_t checked;
    std::vector<std::pair<double, uint16_t>> steps;  // soak temperature, soak time
    std::vector<double> points;
  } cases[] = {
      {0, true, kAllChoices, {{300, 60}}, {0.25}},
      {2, false, Bits({0, 1}), {{90, 60}, {300, 480}}, {0.001, 0.01, 0.1, 0.3}},
      {4, false, Bits({1, 2}), {{25, 10}, {300, 60}}, {0.3, 0.7}},
      {1, false, Bits({3, 5}), {{300, 60}}, {0.95, 0.99, 0.995, 0.998, 0.995, 0.99, 0.95, 0.9, 0.1}},
      {6, false, Bits({1}), {{40, 60}}, {0.3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "material " << c.material << " krypton " << c.krypton);
    std::unique_ptr<CGasAdsMethod> method = MakeMethod(c.material, c.krypton, c.checked);
    ASSERT_TRUE(method);
    const CDegasCond& degas = *method->GetDegasConditions();
    // Must stop on a mismatch, since the loop uses the table's row number to index c.steps.
    ASSERT_EQ(degas.GetDegasTable().GetCount(), c.steps.size());
    for (uint16_t i = 0; i < degas.GetDegasTable().GetCount(); ++i) {
      // Cut to a whole number in the display unit, kelvin by default: 300 °C is stored as 573 K.
      EXPECT_NEAR(degas.GetRowSoakTemp(i), std::trunc(c.steps[i].first + 273.15) - 273.15, 1e-4);
      EXPECT_EQ(degas.GetRowSoakTime(i), c.steps[i].second);
      EXPECT_EQ(degas.GetRowRampRate(i), 10.0);
    }
    CGasAdsAnalysisCond& conditions = Conditions(*method);
    std::vector<double> relative;
    for (const CPressureData& point : conditions.GetPressureTable().Points()) relative.push_back(point.GetValue(1));
    // An exact comparison: the points and their order must survive saving and reading unchanged.
    EXPECT_EQ(relative, c.points);
    EXPECT_EQ(conditions.GetAnalysisAdsorptive().GetGasName(), CStr(c.krypton ? u"Kr" : u"N2"));
    // Among these cases the option depends on the gas alone, and the free space type below on the
    // material alone.
    EXPECT_EQ(conditions.GetPoAndT().m_poOption, c.krypton ? 2 : 5);
    EXPECT_EQ(conditions.GetFreeSpace().m_type, c.material == 2 ? 2 : 0);
    EXPECT_FALSE(conditions.IsAbsolutePressure());
  }
}

TEST_F(GasMethodWizardTest, MicroporePointsKeepTheirDoseAndMorphologyTheEvacuationRate) {
  std::unique_ptr<CGasAdsMethod> method = MakeMethod(3, false, Bits({0}), 1);
  ASSERT_TRUE(method);
  const CPressureData& first = Conditions(*method).GetPressureTable().GetPoint(0);
  EXPECT_DOUBLE_EQ(first.GetDoseIncrement(), 10.0);
  EXPECT_EQ(first.GetEquilibrationInterval(), 45);
  EXPECT_DOUBLE_EQ(Conditions(*method).GetPreparation().m_evacuationRate, 50.0);
  // Replacing the method destroys the earlier one, so the reference first must not be used from
  // here on. Only the morphology differs between the two calls, 1 giving a rate of 50 and 0 a rate
  // of 10.
  method = MakeMethod(3, false, Bits({0}), 0);
  EXPECT_DOUBLE_EQ(Conditions(*method).GetPreparation().m_evacuationRate, 10.0);
  // A missing adsorptive file fails the step and leaves no points.
  CGasAdsMethod other(Path("other.MTH"), kHVIEditing);
  EXPECT_FALSE(CGasMethodWizard::WriteAnalysisConditions(other, Path("none.ADP"), Path("n2.ADP"), 1, kAllChoices, 0));
}

}  // namespace

namespace wizard_summary_test {

TEST_F(GasMethodWizardTest, TheSummaryShowsTheRowsOfTheSelectedReportsOnly) {
  // The report types go in before the default list is built, and both before MakeMethod, whose
  // method must carry report options for the casts below to succeed.
  ClearReportTypeFactories();
  InstallSurfaceAreaReportTypes();
  InstallModelReportTypes();
  ASSERT_TRUE(BuildDefaultReportList(CFileSpec(CStr::FromUtf8(tmp.Path().string())), CStr(u"wizard")));
  InstallReportOptionsFactories();
  std::unique_ptr<CGasAdsMethod> method = MakeMethod(2, false, Bits({0, 1}));
  ASSERT_TRUE(method);
  auto* options = dynamic_cast<CReportOptionsBase*>(method->GetReportOptions());
  ASSERT_TRUE(options);
  auto* summary = dynamic_cast<CSummaryReportType*>(options->GetTypes().FindByReportTypeId(100));
  ASSERT_TRUE(summary);
  ASSERT_TRUE(CGasMethodWizard::WriteReports(*method, 2, false, Bits({0, 1})));
  // Takes the same material, gas and choices as WriteReports above; with other arguments the
  // expected rows would belong to another plan.
  const uint8_t effective = EffectiveChoices(2, false, Bits({0, 1}));
  CSummaryReportType expected(nullptr);
  // Starts with the rows off, then turns on those of each planned type that the method's options
  // really contain.
  expected.SetAllSummaryRows(false);
  for (uint16_t type : ReportTypes(effective))
    if (options->GetTypes().FindByReportTypeId(type)) expected.EnableSummaryRowsForReportType(type);
  bool anyOn = false;
  for (int flag = 1; flag < CSummaryReportType::kFlagCount; ++flag) {
    EXPECT_EQ(summary->GetFlag(flag), expected.GetFlag(flag)) << flag;
    // Notes whether a row is expected on at all; two summaries with everything off would otherwise
    // match and prove nothing.
    anyOn = anyOn || expected.GetFlag(flag) != 0;
  }
  EXPECT_TRUE(anyOn);
  // Choices 0 and 1 for this material leave the porosity row off, a fixed check that does not rest
  // on the plan functions.
  EXPECT_EQ(summary->GetFlag(CSummaryReportType::kShowPorosity), 0);
}

}  // namespace wizard_summary_test
