// A whole report run over sample documents on disk: data sets of the sample and its overlays, the
// messages of missing and damaged overlays, the page order and the status-8 selection.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/PdfText.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GasAdsReportGen.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "reports/framework/run/SampleReportRunner.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/text/ReportHeaderData.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

using frameworktest::CStandInReportType;
using frameworktest::MakeStandInList;
using frameworktest::SStandIn;

// Two parts; failing initialisation; no parts; option key 2 (off).
std::vector<SStandIn> RunStandIns() {
  return {{101, 305, 0, 1, true, u"Options"},
          {102, 313, 0, 2, true, u"Isotherm"},
          {103, 311, 0, 1, false, u"BET"},
          {104, 312, 1, 0, true, u"Langmuir"},
          {105, 314, 2, 1, true, u"t-Plot"}};
}

class GasAdsReportGenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ResetUserMessagesForTest();
    m_log = InstallFakeLog(m_record);
    m_keys.SetFlag(0, 1);
    m_keys.SetFlag(1, 1);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    SetDefaultReportList(MakeStandInList(RunStandIns()));
    InstallReportOptionsFactories();
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    SetDefaultReportList(nullptr);
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }

  // A sample with a known isotherm: 6 adsorption points, 4 desorption points.
  void MakeSample(const CFileSpec& path, uint16_t status, const CStr& comment, const std::vector<CStr>& overlays,
                  const std::vector<int>& selected) {
    CGasAdsSample sample(path, kHVIEditing);
    ASSERT_TRUE(sample.HasAllParts());
    sample.GetGasAdsSmpInfo()->SetLineText(1, u"Known isotherm");
    sample.GetGasAdsSmpInfo()->SetComments(comment);
    const std::vector<double> relative = {0.05, 0.1, 0.2, 0.3, 0.5, 0.9, 0.7, 0.5, 0.3, 0.1};
    std::vector<double> absolute;
    std::vector<double> adsorbed;
    for (double p : relative) {
      absolute.push_back(760.0 * p);
      adsorbed.push_back(100.0 * p);
    }
    CGasCollPressTable& table = sample.GetCollectedData()->GetPressureTable();
    table.SetPointsFromArrays(absolute, relative, adsorbed, std::vector<double>(relative.size(), 0.0), 5);
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
    ASSERT_TRUE(options);
    std::vector<CStr> names = overlays;
    options->GetOverlayList()->Assign(names);
    for (int id : selected) options->SelectReport(id);
    sample.SetStatus(status);
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }
  // S1.SMP: a long comment (more lines than the header holds) and overlays: good (by name only),
  // missing, damaged; it selects the two-part, failing, part-less and key-off stand-ins.
  CFileSpec MakeRunSample() {
    MakeSample(Path("O1.SMP"), 1, u"overlay", {}, {});
    {
      std::ofstream damaged(Path("BAD.SMP").GetFullPath().ToUtf8(), std::ios::binary);
      damaged << std::string(300, '\x13');
    }
    const CFileSpec path = Path("S1.SMP");
    CStr comment;
    for (int i = 0; i < 12; ++i) comment.Append(CStr::FromUtf8("Comment line " + std::to_string(i) + "\r\n"));
    MakeSample(path, 1, comment, {u"O1.SMP", Path("GONE.SMP").GetFullPath(), Path("BAD.SMP").GetFullPath()},
               {102, 103, 104, 105});
    return path;
  }
  std::unique_ptr<CCoordSubset> Open(const CFileSpec& path) { return OpenSubsetFile(path, kHVIReading, false); }

  testsupport::TempFolder m_tmp{"reportgen-", "/tmp"};
  COptionKeyTable m_keys;
  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<SFakeLogRecord> m_record;
};

std::vector<std::u16string> PageNames(const CReportModel& model) {
  std::vector<std::u16string> names;
  for (const auto& page : model) names.push_back(page->GetName().Text());
  return names;
}

TEST_F(GasAdsReportGenTest, RunMakesDataSetsMessagesAndPagesInOrder) {
  const CFileSpec path = MakeRunSample();

  auto opened = Open(path);
  auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
  ASSERT_TRUE(sample);
  CReportModel model(u"S1");
  CSampleInfoHeaderWriter header;
  header.SetNowText([] { return CStr(u"12/17/2026 11:00:00"); });
  CGasAdsReportGen run(*sample, &model, header);

  ASSERT_EQ(run.GetCount(), 2u);  // the sample and the one good overlay
  EXPECT_EQ(run.GetAt(1)->GetSample(), run.GetOverlaySample(0));
  EXPECT_EQ(run.GetAt(0)->GetAdsorptionCount(), 6);

  const std::vector<CStr>& messages = run.GetMessages();
  auto mentions = [&](const CStr& text) {
    for (const CStr& message : messages)
      if (message.FindText(text) >= 0) return true;
    return false;
  };
  EXPECT_TRUE(mentions(FormatId(2629, Path("GONE.SMP").GetFullPath())));
  EXPECT_TRUE(mentions(Path("BAD.SMP").GetFullPath()));
  EXPECT_TRUE(mentions(FormatId(6458, CStr(u"Langmuir"))));

  const std::u16string isotherm = CStr::CStrFromId(5488).Text();
  EXPECT_EQ(PageNames(model), (std::vector<std::u16string>{CStr::CStrFromId(3752).Text(), u"Error Report", isotherm,
                                                           isotherm + u" - 2", u"BET"}));
  for (const auto& page : model) {
    ASSERT_TRUE(page->GetHeaderItem()) << page->GetName().ToUtf8();
    CReportHeaderData* item = page->GetHeaderItem();
    bool pathShown = false;
    for (size_t row = 0; row < 6; ++row)
      pathShown = pathShown || item->GetPairTable().GetColumn(1)->GetCellText(row) == path.GetCompactPath(100);
    EXPECT_TRUE(pathShown);
    EXPECT_EQ(item->GetInfoTable().GetColumn(1)->GetCellText(2), CStr(u"12/17/2026 11:00:00"));
    EXPECT_EQ(item->GetLabelledLine().GetText().FindText(u"Comment line"), -1);
  }
  // The failed type's page shows its error list.
  const auto& betPage = *(model.begin() + 4);
  bool errorShown = false;
  for (const auto& item : *betPage)
    if (auto* table = dynamic_cast<CReportTableData*>(item.get()))
      errorShown = errorShown || table->GetColumn(0)->GetCellText(0).FindText(u"1011-") == 0;
  EXPECT_TRUE(errorShown);

  auto* options = dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions());
  auto* isothermType = dynamic_cast<CStandInReportType*>(options->GetReportList()->FindTypeById(102));
  EXPECT_EQ(isothermType->m_dataSets, 2u);
  EXPECT_EQ(isothermType->m_instances, 1);
}

TEST_F(GasAdsReportGenTest, NewSampleGivesOnlyTheOptionsReportAndKeepsItsSelection) {
  const CFileSpec path = Path("NEW.SMP");
  MakeSample(path, 8, u"short", {}, {102, 103, 104});
  auto opened = Open(path);
  auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
  ASSERT_TRUE(sample);
  CReportModel model(u"new");
  { CGasAdsReportGen run(*sample, &model); }
  EXPECT_EQ(PageNames(model), (std::vector<std::u16string>{CStr::CStrFromId(6202).Text()}));
  auto* options = dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions());
  EXPECT_EQ(options->GetSelectedCount(), 3);
  EXPECT_TRUE(options->IsSelected(103));
  EXPECT_FALSE(options->IsSelected(101));
}

TEST_F(GasAdsReportGenTest, NoSelectionGivesNoPartPagesAndNoModelStopsAfterTheDataSets) {
  const CFileSpec path = Path("NONE.SMP");
  MakeSample(path, 1, u"short", {u"MISSING.SMP"}, {105});  // 105's key is off
  auto opened = Open(path);
  auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
  ASSERT_TRUE(sample);
  CReportModel model(u"none");
  CGasAdsReportGen run(*sample, &model);
  EXPECT_EQ(PageNames(model), (std::vector<std::u16string>{u"Error Report"}));
  // The name without a folder was looked for beside the sample.
  ASSERT_EQ(run.GetMessages().size(), 1u);
  EXPECT_EQ(run.GetMessages()[0], FormatId(2629, Path("MISSING.SMP").GetFullPath()));

  CGasAdsReportGen dataOnly(*sample, nullptr);
  EXPECT_EQ(dataOnly.GetCount(), 1u);
}

TEST_F(GasAdsReportGenTest, PointFlagsTravelAtTheEndOfATypeRecord) {
  const CFileSpec path = Path("FLAGS.SMP");
  {
    CGasAdsSample sample(path, kHVIEditing);
    ASSERT_TRUE(sample.HasAllParts());
    CGasCollPressTable& table = sample.GetCollectedData()->GetPressureTable();
    table.SetPointsFromArrays({1, 2, 3, 4}, {0.1, 0.2, 0.3, 0.4}, {1, 2, 3, 4}, {0, 0, 0, 0}, 3);
    table.GetPointTable().SetReportTypes({102, 103});
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
    auto* bet = options->GetReportList()->FindTypeById(103);
    CReportType::SetPointExclusions(table, 103, {0, 1, 0, 1});
    std::ostringstream out;
    ASSERT_TRUE(bet->Write(out));
    const std::string bytes = out.str();
    // Version, value, then a count of 4 and one word per point.
    ASSERT_EQ(bytes.size(), 1u + 2u + 4u + 8u);
    EXPECT_EQ(bytes.substr(3, 4), std::string("\x04\x00\x00\x00", 4));
    EXPECT_EQ(bytes.substr(9, 2), std::string("\x01\x00", 2));

    // More flags than points change only the points there are; a count past the bytes left fails.
    CReportType::SetPointExclusions(table, 103, {0, 0, 0, 0});
    std::string more = bytes.substr(0, 3) + std::string("\x06\x00\x00\x00", 4) + std::string("\x01\x00\x01\x00", 4) +
                       std::string("\x00\x00\x01\x00\x01\x00\x01\x00", 8);
    std::istringstream in(more);
    ASSERT_TRUE(bet->Read(in));
    EXPECT_EQ(CReportType::GetPointExclusions(table, 103), (std::vector<uint16_t>{1, 1, 0, 1}));
    std::string huge = bytes.substr(0, 3) + std::string("\xff\xff\xff\x0f", 4);
    std::istringstream hugeIn(huge);
    EXPECT_FALSE(bet->Read(hugeIn));
    // A record of a report options file ends before the flags: it reads, and the points keep theirs.
    std::istringstream optionsFile(bytes.substr(0, 3));
    ASSERT_TRUE(bet->Read(optionsFile));
    EXPECT_EQ(CReportType::GetPointExclusions(table, 103), (std::vector<uint16_t>{1, 1, 0, 1}));
  }
}

// The report command through the real frame and viewer: a file destination "Run*" of type 3 writes
// RunS1.PDF, whose pages hold the run's pages in order, each under a header naming the file and the gas.
TEST_F(GasAdsReportGenTest, ReportCommandWritesTheWholeRunAsPdf) {
  testsupport::CreateMainWindow();
  InstallReportFramework();
  const CFileSpec path = MakeRunSample();
  auto opened = Open(path);
  ASSERT_TRUE(opened);
  CReportDest dest;
  dest.SetKind(kDestFile);
  dest.SetFileType(3);
  dest.SetFileSpec(Path("Run*").GetFullPath());
  ASSERT_TRUE(RunSampleReport(*opened, dest, nullptr));
  platform::win::System().DispatchPending();
  EXPECT_TRUE(CReportModelFrame::GetOpenFrames().empty());
  CReportRunner::Uninstall(CReportRunner::Get());

  const std::string pdf = Path("RunS1.PDF").GetFullPath().ToUtf8();
  const testsupport::ProgramResult text = testsupport::RunProgram({"pdftotext", pdf, "-"});
  ASSERT_EQ(text.exitCode, 0) << pdf;
  std::vector<std::string> pages;
  for (size_t start = 0, end; (end = text.output.find('\f', start)) != std::string::npos; start = end + 1) {
    // The PDF's font sets "fi" (and "ff", as in a temporary folder's random name) as one ligature glyph.
    pages.push_back(testsupport::WithoutLigatures(text.output.substr(start, end - start)));
  }
  const std::string isotherm = CStr::CStrFromId(5488).ToUtf8();
  // What marks each page, in order.
  const std::vector<std::vector<std::string>> marks = {
      {"Comment line 11"},
      {FormatId(2629, Path("GONE.SMP").GetFullPath()).ToUtf8(), Path("BAD.SMP").GetFullPath().ToUtf8(),
       FormatId(6458, CStr(u"Langmuir")).ToUtf8()},
      {"Part: " + isotherm + "\n"},
      {"Part: " + isotherm + " - 2"},
      {"1011-"}};
  ASSERT_EQ(pages.size(), marks.size()) << text.output;
  // pdftotext may break a long line where the page does; compare without line ends.
  auto flat = [](std::string s) {
    for (char& c : s)
      if (c == '\n') c = ' ';
    return s;
  };
  for (size_t n = 0; n < pages.size(); ++n) {
    for (const std::string& mark : marks[n])
      EXPECT_NE(pages[n].find(mark) == std::string::npos ? flat(pages[n]).find(flat(mark)) : 0, std::string::npos)
          << "page " << n << " lacks " << mark << " in:\n"
          << pages[n];
    EXPECT_NE(flat(pages[n]).find(path.GetFullPath().ToUtf8()), std::string::npos) << "page " << n;
    // The gas row (the sample documents do not bind an adsorptive to the collected data yet).
    EXPECT_NE(pages[n].find(CStr::CStrFromId(6865).ToUtf8()), std::string::npos) << "page " << n;
  }
  EXPECT_EQ(pages[2].find("- 2"), std::string::npos);
}

TEST_F(GasAdsReportGenTest, ReportCommandOpensAReportWindowOrSaysThereIsNothing) {
  testsupport::CreateMainWindow();
  InstallReportFramework();
  const CFileSpec path = Path("RUN.SMP");
  MakeSample(path, 1, u"short", {}, {102});
  auto opened = Open(path);
  ASSERT_TRUE(opened);
  CPreviewDest preview;
  EXPECT_TRUE(RunSampleReport(*opened, preview, nullptr));
  ASSERT_EQ(CReportModelFrame::GetOpenFrames().size(), 1u);
  CloseAllReportWindows();
  platform::win::System().DispatchPending();
  EXPECT_TRUE(CReportModelFrame::GetOpenFrames().empty());

  const CFileSpec none = Path("EMPTY.SMP");
  MakeSample(none, 1, u"short", {}, {});
  auto empty = Open(none);
  ASSERT_TRUE(empty);
  EXPECT_FALSE(RunSampleReport(*empty, preview, nullptr));
  EXPECT_TRUE(CReportModelFrame::GetOpenFrames().empty());
  CReportRunner::Uninstall(CReportRunner::Get());
}

}  // namespace

namespace {

// A sample of more points than the 16-bit branch counts hold is refused with a message naming it and its
// count; its data set stays empty rather than showing wrapped branches.
TEST_F(GasAdsReportGenTest, ASampleOfMorePointsThanACountHoldsIsRefused) {
  const CFileSpec path = Path("HUGE.SMP");
  CGasAdsSample sample(path, kHVIEditing);
  ASSERT_TRUE(sample.HasAllParts());
  const size_t n = 150000;
  std::vector<double> relative(n);
  std::vector<double> absolute(n);
  std::vector<double> adsorbed(n);
  for (size_t i = 0; i < n; ++i) {
    relative[i] = 0.9 * static_cast<double>(i + 1) / n;
    absolute[i] = 760.0 * relative[i];
    adsorbed[i] = 100.0 * relative[i];
  }
  sample.GetCollectedData()->GetPressureTable().SetPointsFromArrays(absolute, relative, adsorbed,
                                                                    std::vector<double>(n, 0.0), n - 1);
  CGasAdsReportGen run(sample, nullptr);
  ASSERT_EQ(run.GetCount(), 1u);
  const GAD& set = *run.GetAt(0);
  EXPECT_EQ(set.GetRefusedPointCount(), n);
  EXPECT_TRUE(set.GetMainPoints().empty());
  EXPECT_TRUE(set.GetWholePointList().empty());
  EXPECT_EQ(set.GetAdsorptionCount(), 0);
  EXPECT_EQ(set.GetDesorptionCount(), 0);
  ASSERT_EQ(run.GetMessages().size(), 1u);
  EXPECT_EQ(run.GetMessages()[0].ToUtf8(),
            FormatId(2634, path.GetFullPath(), static_cast<int>(n), GAD::kMostPoints).ToUtf8());
  EXPECT_NE(run.GetMessages()[0].FindText(u"150000"), -1) << run.GetMessages()[0].ToUtf8();

  // At the limit the points are taken.
  const size_t most = GAD::kMostPoints;
  relative.resize(most);
  absolute.resize(most);
  adsorbed.resize(most);
  sample.GetCollectedData()->GetPressureTable().SetPointsFromArrays(absolute, relative, adsorbed,
                                                                    std::vector<double>(most, 0.0), most - 1);
  GAD whole(&sample);
  EXPECT_NE(whole.Fill(), GAD::kTooManyPoints);
  EXPECT_EQ(whole.GetMainPoints().size(), most);
}

}  // namespace
