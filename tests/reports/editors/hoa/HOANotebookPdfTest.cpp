// The notebook's report as a PDF: its part pages in order, read back by pdftotext and pdfinfo; a
// notebook that cannot be calculated gives its error page.
#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/RunProgram.h"
#include "HoaTestSupport.h"
#include "platform/resources/Resources.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/text/ReportTextData.h"
#include "reports/render/viewer/ReportModelView.h"

using namespace NGasNotebook;

namespace {

std::vector<std::u16string> PageNames(const CReportModel& model) {
  std::vector<std::u16string> names;
  for (const auto& page : model) names.push_back(page->GetName().Text());
  return names;
}

// The sample folder is held by pointer so that it is made after the window system and resources
// are up and is gone before they are taken down.
class HOANotebookPdfTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    folder = std::make_unique<hoatest::SampleFolder>();
  }
  void TearDown() override {
    folder.reset();
    MainWindowTest::TearDown();
  }
  std::string Pdf() const { return folder->Path("notebook.pdf"); }

  std::unique_ptr<hoatest::SampleFolder> folder;
};

TEST_F(HOANotebookPdfTest, TheEnabledPartsBecomePagesThatPdftotextReads) {
  CHOAReport report;
  ASSERT_TRUE(hoatest::AddThreeLangmuirIsotherms(*folder, report.GetIsotherms()));
  // The last argument asks for four quantities, hence the four isosteres counted in the text
  // below.
  report.SetQuantities(2, 8, 4);
  std::shared_ptr<CReportModel> model = report.BuildReportModel();
  ASSERT_TRUE(model);
  // A new report has its three parts enabled, so the pages must carry their names in part order.
  EXPECT_EQ(PageNames(*model), (std::vector<std::u16string>{report.GetPartName(0).Text(), report.GetPartName(1).Text(),
                                                            report.GetPartName(2).Text()}));
  CReportModelView view(model, CFileSpec(CStr::FromUtf8(folder->Path("notebook.NBK"))));
  ASSERT_TRUE(view.ExportReportModel(CFileSpec(CStr::FromUtf8(Pdf()))));

  const testsupport::ProgramResult info = testsupport::RunProgram({"pdfinfo", Pdf()});
  ASSERT_EQ(info.exitCode, 0);
  const size_t pages = info.output.find("Pages:");
  ASSERT_NE(pages, std::string::npos);
  // Six is the length of "Pages:"; stoi skips the blanks after it and stops at the end of the
  // number.
  EXPECT_EQ(std::stoi(info.output.substr(pages + 6)), 3) << info.output;
  // The final "-" sends the text to standard output, where RunProgram collects it, and -layout
  // keeps table rows on their lines.
  const testsupport::ProgramResult text = testsupport::RunProgram({"pdftotext", "-layout", Pdf(), "-"});
  ASSERT_EQ(text.exitCode, 0);
  // The expected headings come from the same resources as the report, so the check does not depend
  // on their wording.
  for (uint32_t id : {7160u, 7179u, 7164u})
    EXPECT_NE(text.output.find(CStr::CStrFromId(id).ToUtf8()), std::string::npos) << id << "\n" << text.output;
  // Four isosteres, each with heat 15 kJ/mol and slope -q/R = -15 / 0.00831441 = -1804.1 K.
  size_t rows = 0;
  // Searching on from at + 1 finds the next occurrence, so the loop counts them all. The slope
  // does not depend on the quantity and must appear once for each isostere.
  for (size_t at = text.output.find("-1804.1"); at != std::string::npos; at = text.output.find("-1804.1", at + 1))
    ++rows;
  EXPECT_EQ(rows, 4u) << text.output;
  EXPECT_NE(text.output.find("15.000"), std::string::npos);
}

TEST_F(HOANotebookPdfTest, WithoutPartsOrIsothermsOnlyTheErrorPageIsMade) {
  CHOAReport report;
  // With the three parts off and no isotherms there is nothing to draw, but the model still gets
  // one page.
  report.m_tableFlag = report.m_isostereGraphFlag = report.m_heatGraphFlag = 0;
  std::shared_ptr<CReportModel> model = report.BuildReportModel();
  ASSERT_EQ(model->GetPageCount(), 1u);
  const CReportPageData& page = **model->begin();
  // The message is looked for as part of a text item, so other words around it on the page do no
  // harm.
  bool found = false;
  for (const auto& item : page)
    if (const auto* text = dynamic_cast<const CReportTextData*>(item.get()))
      found = found || text->GetText().ToUtf8().find(CStr::CStrFromId(3075).ToUtf8()) != std::string::npos;
  EXPECT_TRUE(found);
  // The report also keeps the errors itself, apart from the page that shows them.
  EXPECT_NE(report.GetErrors().size(), 0u);
}

}  // namespace
