// A sample whose collected data hold two scanning curves after its isotherm, run through the report
// generator with the differential hysteresis report on a model of the models folder: its pages, the PDF
// that pdftotext reads, and the contour page as a picture (pdftoppm) with its coloured bands.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/PdfText.h"
#include "common/PyWorkerPath.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "platform/resources/Resources.h"
#include "python/engine/PyEngine.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GasAdsReportGen.h"
#include "reports/framework/run/SampleInfoHeader.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "reports/pore/ScanningSample.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/viewer/ReportModelView.h"
#include "sample/document/GasAdsSample.h"

namespace hysteresis_run_test {

using hysteresis_test::SScanningSample;

// Members are destroyed in reverse order, so the sample goes before the gas data it points at, and
// both before the Python engine and the temporary folder. TearDown does the order-sensitive steps
// itself, because the base's TearDown runs while the members still exist.
class DiffHysteresisRunTest : public testsupport::MainWindowTest {
 protected:
  // The base comes first, then the text resources that the page names are looked up in. A failed
  // ASSERT leaves SetUp at once, so the Python engine is then not installed, but TearDown still
  // runs and has to cope with a half-built fixture.
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    ASSERT_TRUE(hysteresis_test::InstallScanningReports(m_tmp.Path(), m_scans));
    CPyManager::Install(&m_python);
  }
  void TearDown() override {
    // The manager holds a plain pointer to m_python, so it is cleared before that member is
    // destroyed.
    CPyManager::Install(nullptr);
    // The model list is one instance for the whole process; models of this temporary folder would
    // otherwise still be listed for the next test.
    CDFTModelList::GetInstance().Clear();
    // The collected data point at m_adsorptive without owning it, so the link is cut before either
    // object is freed. The null check covers a test that ended before MakeSample.
    if (m_sample) m_sample->GetCollectedData()->SetAdsorptive(nullptr);
    m_sample.reset();
    m_adsorptive.reset();
    MainWindowTest::TearDown();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }

  // The sample of the scanning points with the report selected on the folder's model.
  CGasAdsSample& MakeSample() {
    // The fixture keeps ownership and the caller gets a reference that is valid until TearDown.
    // The checks in here are EXPECT, since ASSERT can only be used in functions that return void.
    m_sample = std::make_unique<CGasAdsSample>(Path("SCANS.SMP"), kHVIEditing);
    m_adsorptive = MakeGasAdsAdsorptiveSubset(CFileSpec(), kHVIEditing);
    m_adsorptive->SetMnemonic(u"N2");
    m_sample->GetCollectedData()->SetAdsorptive(m_adsorptive.get());
    EXPECT_GT(m_sample->GetCollectedData()->ImportTextPoints(true, m_scans.pressures, m_scans.quantities), 0);
    // A complete analysis (status 7), not a new sample.
    if (CSubsetFile* file = m_sample->GetSubsetFile()) file->SetAttribute(3, CStr(u"7"));
    auto* options = dynamic_cast<CGasAdsReportOpt*>(m_sample->GetReportOptions());
    options->SelectReport(CDiffHysteresisReport::kReportTypeId);
    auto* report = dynamic_cast<CDiffHysteresisReport*>(
        options->GetReportList()->FindTypeById(CDiffHysteresisReport::kReportTypeId));
    // Takes the first model of the list, so SetUp must have filled the list before this runs.
    report->GetModelSpec() = CDFTModelList::GetInstance().GetAt(0);
    return *m_sample;
  }

  frameworktest::CSampleDocumentsScope m_documents;
  testsupport::TempFolder m_tmp{"hystrun-", "/tmp"};
  SScanningSample m_scans;
  CPyEngine m_python{testsupport::PythonWorkerOptions()};
  std::unique_ptr<CGasAdsAdsorptiveData> m_adsorptive;
  std::unique_ptr<CGasAdsSample> m_sample;
};

TEST_F(DiffHysteresisRunTest, TheScansOfASampleBecomeTheReportsPagesAndItsPdf) {
  CGasAdsSample& sample = MakeSample();
  // The scans are counted on a separate data set first, so that a wrong split of the collected
  // points shows up here and not as a wrong report. Three scans are the isotherm's own desorption
  // branch and the two scanning curves.
  GAD set(&sample);
  set.Fill();
  ASSERT_EQ(set.GetScanCount(), 3u);

  auto model = std::make_shared<CReportModel>(u"SCANS");
  CSampleInfoHeaderWriter header;
  // A fixed clock text keeps the page header the same on each run.
  header.SetNowText([] { return CStr(u"12/19/2026 10:00:00"); });
  { CGasAdsReportGen run(sample, model.get(), header); }
  // The generator lived only inside the braces above, so its constructor and destructor have both
  // run before the pages are read.
  std::vector<std::string> names;
  for (const auto& page : *model) names.push_back(page->GetName().ToUtf8());
  const auto id = [](uint32_t n) { return CStr::CStrFromId(n).ToUtf8(); };
  // Comparing whole vectors checks the number of pages and their order as well as the names.
  EXPECT_EQ(names, (std::vector<std::string>{id(8877), id(8878), id(8879), id(8880), id(8881)}));

  auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
  // The run works on the report object inside the sample's own options, so its results are read
  // back from there.
  const auto& report = *dynamic_cast<CDiffHysteresisReport*>(
      options->GetReportList()->FindTypeById(CDiffHysteresisReport::kReportTypeId));
  ASSERT_TRUE(report.IsValid()) << report.GetDifferential().m_status;
  EXPECT_EQ(report.GetScanResults().size(), 3u);
  // Each scan's isotherm: the adsorption branch below the scan's lowest pressure (that point not repeated),
  // then the scan rising from there to its top (the isotherm's own desorption branch for the first).
  const std::vector<size_t> counts = {64 + 17, 64 + 22, 64 + 26};
  // The expected sizes are 81, 86 and 90 points: 64 shared adsorption points plus 17, 22 or 26 of
  // the scan.
  for (size_t n = 0; n < 3; ++n) {
    const std::vector<double>& p = report.GetScanResults()[n]->m_measuredPressures.Values();
    EXPECT_EQ(p.size(), counts[n]) << n;
    // With greater_equal, adjacent_find stops at the first pair that does not rise, so reaching
    // the end means strictly increasing pressures. A turning point stored twice would be found
    // here, as an equal pair.
    EXPECT_TRUE(std::adjacent_find(p.begin(), p.end(), std::greater_equal<double>()) == p.end()) << n;
  }
  EXPECT_DOUBLE_EQ(report.GetScanResults()[2]->m_measuredPressures.Values().back(), m_scans.file.pressures[89]);
  EXPECT_TRUE(report.GetErrors().empty());
  // The lower limit also makes the text search below meaningful: printed with six decimals, the
  // total cannot be 0.000000.
  EXPECT_GT(report.GetDifferential().m_totalIncrease, 0.001);

  CReportModelView view(model, Path("SCANS.SMP"));
  const std::string pdf = (m_tmp.Path() / "scans.pdf").string();
  ASSERT_TRUE(view.ExportReportModel(CFileSpec(CStr::FromUtf8(pdf))));
  // The final "-" sends the text to standard output, where RunProgram collects it.
  testsupport::ProgramResult text = testsupport::RunProgram({"pdftotext", "-layout", pdf, "-"});
  ASSERT_EQ(text.exitCode, 0);
  // The PDF's fonts join "ff" and "fi" in one glyph.
  text.output = testsupport::WithoutLigatures(text.output);
  char total[32];
  std::snprintf(total, sizeof total, "%.6f", report.GetDifferential().m_totalIncrease);
  // Page titles, labels, the model's description and the computed total must each occur somewhere
  // in the text; their order is not checked.
  for (const std::string& part :
       {id(8877), id(8893) + ":", id(8892) + ":", id(8906), std::string("N2 at 77 K, slit pores"), id(8878), id(8884),
        id(8887) + " 3", std::string(total)})
    EXPECT_NE(text.output.find(part), std::string::npos) << part << " in\n" << text.output;

  // The contour page (the second) as a picture: most of its plot in the colours of the bands.
  const std::string stem = (m_tmp.Path() / "contour").string();
  // Page 2 is drawn twice at 50 dpi: the PNG is for people to look at, the PPM below can be read
  // without an image library. With -singlefile the output name is the stem plus its extension,
  // with no page number.
  ASSERT_EQ(testsupport::RunProgram({"pdftoppm", "-f", "2", "-l", "2", "-r", "50", "-png", "-singlefile", pdf, stem})
                .exitCode,
            0);
  ASSERT_EQ(testsupport::RunProgram({"pdftoppm", "-f", "2", "-l", "2", "-r", "50", "-singlefile", pdf, stem}).exitCode,
            0);
  std::ifstream ppm(stem + ".ppm", std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  int depth = 0;
  ppm >> magic >> width >> height >> depth;
  // Exactly one whitespace byte separates the depth from the pixels. Left unread, it would shift
  // each colour channel by one byte.
  ppm.get();
  ASSERT_EQ(magic, "P6");
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  ppm.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  size_t coloured = 0;
  for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
    const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
    // The spread between the strongest and weakest channel tells colour from grey: (200, 150, 100)
    // has 100 and counts, while black, white and grey have 0 and do not.
    coloured += std::max({r, g, b}) - std::min({r, g, b}) > 80 ? 1 : 0;
  }
  // Three bytes make a pixel, so the limit is a twentieth of the whole page, margins included. A
  // page of 425 by 550 pixels needs more than 11687 coloured ones.
  EXPECT_GT(coloured, pixels.size() / 3 / 20) << stem << ".png";
  const std::filesystem::path kept = std::filesystem::path(ALDRANE_BINARY_DIR) / "test-output";
  std::filesystem::create_directories(kept);
  // The picture is copied out of the temporary folder so that it outlives the test; overwriting
  // lets a second run succeed.
  std::filesystem::copy_file(stem + ".png", kept / "hysteresis-contour.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace hysteresis_run_test
