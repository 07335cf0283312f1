/*
 * Checks the report style: its defaults, its binary file, and the notices sent when the defaults
 * change. The style is one object for the whole process; the tests edit it through GetReportStyle,
 * save it, and reload it from the path set beforehand. A reload replaces the values in memory,
 * either with those of the file or, when the file is absent, cut or of an unknown version, with
 * the defaults. The fixture therefore gives each test its own path and leaves the defaults in
 * force afterwards.
 */
#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "reports/render/style/ReportDefaultsNotify.h"
#include "reports/render/style/ReportStyle.h"

namespace {

// Opened in binary mode, so that line ends and control bytes arrive unchanged. A file that cannot
// be opened gives an empty string, not an error.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the caller reloads the style. Old contents are replaced.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each test points the style at a file of its own folder and leaves the process with the defaults.
class ReportStyleTest : public ::testing::Test {
 protected:
  // The path must be set before the reload, which reads from it. The file does not exist yet, so
  // each test starts from the defaults, including the logo path given here.
  void SetUp() override {
    SetDefaultLogoPath(u"hvllogo.emf");
    SetReportStylePath(CStr::FromUtf8(m_file.string()));
    ReloadReportStyle();
  }
  // Runs while the folder still exists. No test writes none.dta, so the reload falls back to the
  // defaults.
  void TearDown() override {
    SetReportStylePath(CStr::FromUtf8((m_folder.Path() / "none.dta").string()));
    ReloadReportStyle();
  }

  // Declared before the file path, whose initial value is built from it.
  testsupport::TempFolder m_folder{"style"};
  std::filesystem::path m_file = m_folder.Path() / "reportstyle.dta";
};

TEST_F(ReportStyleTest, WithoutAFileTheDefaultsHold) {
  const auto& header = GetCommonHeaderDefaults();
  EXPECT_TRUE(header.titleText.IsEmpty());
  EXPECT_EQ(header.showTitle, 1);
  EXPECT_EQ(header.logoPath, CStr(u"hvllogo.emf"));
  EXPECT_EQ(header.logoWidth.GetValue(), 2.0);
  EXPECT_EQ(header.logoHeight.GetValue(), 0.25);
  // The four combinations of axis and scale share the same defaults.
  for (bool yAxis : {false, true}) {
    for (bool linear : {false, true}) {
      EXPECT_EQ(GetMajorGridKind(yAxis, linear), NRSDefaults::kGridDotted);
      EXPECT_EQ(GetMinorGridKind(yAxis, linear), NRSDefaults::kGridNone);
    }
  }
  struct SFont {
    int n, height, bold;
  };
  for (const SFont& f : {SFont{0, 13, 0}, {1, 13, 0}, {2, 13, 1}, {5, 16, 1}, {6, 14, 0}, {8, 14, 0}, {10, 13, 0}}) {
    EXPECT_EQ(GetFontData(f.n).height, f.height) << f.n;
    EXPECT_EQ(GetFontData(f.n).bold, f.bold) << f.n;
    EXPECT_EQ(GetFontData(f.n).faceName, CStr(u"Microsoft Sans Serif"));
  }
  EXPECT_EQ(GetFontHeight(99), 13) << "an unknown font number gives font 0";
  const auto curve = GetCurveStyleDefaults();
  EXPECT_EQ(curve.defaultLineWidth, 2);
  EXPECT_EQ(curve.hatchStyle, -1);
  EXPECT_EQ(curve.frameLineWidth, 1);
  EXPECT_EQ(GetViewerSplit(), 0.2);
}

TEST_F(ReportStyleTest, SavedFileEqualsTheHandMadeFixture) {
  GetReportStyle().header.titleText = u"Lab";
  GetReportStyle().fonts[1].height = 10;  // a byte 0x0A, written as CR LF
  ASSERT_TRUE(SaveReportStyle());
  const std::string fixture = ReadBytes(ALDRANE_TEST_DATA_DIR "/reportstyle-lab.dta");
  // A missing fixture reads as an empty string; stopping here gives a clearer failure than the
  // comparison below.
  ASSERT_FALSE(fixture.empty());
  EXPECT_EQ(ReadBytes(m_file), fixture);

  // The values in memory are wiped first, so what is read afterwards must come from the file.
  GetReportStyle().SetDefaults();
  ReloadReportStyle();
  EXPECT_EQ(GetCommonHeaderDefaults().titleText, CStr(u"Lab"));
  EXPECT_EQ(GetFontHeight(1), 10);
  EXPECT_EQ(GetFontHeight(5), 16);
}

TEST_F(ReportStyleTest, LineFeedAndEndOfFileBytesReadBackEqual) {
  // Both numbers are built from bit patterns holding the bytes 0A, 0D and 1A, which Windows text
  // mode changes or takes as the end of the file. They are compared as bits below, as one wrong
  // byte could be a tiny difference in value.
  const double split = std::bit_cast<double>(0x3FC01A0A0D0A1A0Aull);
  const double width = std::bit_cast<double>(0x40001A0A1A0A1A1Aull);
  GetReportStyle().viewerSplit = split;
  GetReportStyle().header.logoWidth = NRSDefaults::DRSBitmapWidth(width);
  // The literal is split after \x1A because a hexadecimal escape takes in as many digits as
  // follow, and the letter c is one.
  GetReportStyle().header.titleText =
      u"a\r\nb\x1A"
      u"c\n";
  ASSERT_TRUE(SaveReportStyle());
  ReloadReportStyle();
  EXPECT_EQ(std::bit_cast<uint64_t>(GetViewerSplit()), std::bit_cast<uint64_t>(split));
  EXPECT_EQ(std::bit_cast<uint64_t>(GetCommonHeaderDefaults().logoWidth.GetValue()), std::bit_cast<uint64_t>(width));
  EXPECT_EQ(GetCommonHeaderDefaults().titleText, CStr(u"a\r\nb\x1A"
                                                      u"c\n"));
  EXPECT_EQ(GetMajorGridKind(true, false), NRSDefaults::kGridDotted) << "members after the bytes were read";
}

TEST_F(ReportStyleTest, CutOrForeignFilesGiveTheDefaults) {
  const std::string fixture = ReadBytes(ALDRANE_TEST_DATA_DIR "/reportstyle-lab.dta");
  // The cuts run from an empty file to one that lacks a single byte. The defaults must come back
  // in full, even for members that could be read before the cut.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{40}, fixture.size() / 2, fixture.size() - 1}) {
    WriteBytes(m_file, fixture.substr(0, cut));
    ReloadReportStyle();
    EXPECT_TRUE(GetCommonHeaderDefaults().titleText.IsEmpty()) << cut;
    EXPECT_EQ(GetFontHeight(1), 13) << cut;
    EXPECT_EQ(GetViewerSplit(), 0.2) << cut;
  }
  std::string newer = fixture;
  newer[0] = 2;  // a record version this program does not know
  WriteBytes(m_file, newer);
  ReloadReportStyle();
  EXPECT_TRUE(GetCommonHeaderDefaults().titleText.IsEmpty());
}

// The version is the first byte of the record and the character set the last, so a version 1
// record is made by changing one and dropping the other.
TEST_F(ReportStyleTest, VersionOneFontReadsCharacterSetZero) {
  NRSDefaults::SSingleFontData font;
  font.charSet = 7;
  font.height = 20;
  std::ostringstream out;
  font.Write(out);
  std::string bytes = out.str();
  bytes[0] = 1;
  bytes.pop_back();  // a version 1 record ends before the character set
  NRSDefaults::SSingleFontData read;
  // Set to a value other than 0, so that the 0 below must have been written by Read.
  read.charSet = 5;
  std::istringstream in(bytes);
  ASSERT_TRUE(read.Read(in));
  EXPECT_EQ(read.height, 20);
  EXPECT_EQ(read.charSet, 0);
}

// A zero byte switches a grid off; otherwise the dotted value decides between dotted and solid.
// The byte counts for one axis and scale, so the minor linear y grid stays off, while the dotted
// value is shared by the grids of its kind.
TEST_F(ReportStyleTest, GridKindFollowsBytesAndDottedValues) {
  auto& style = GetReportStyle();
  style.gridBytes[1] = 1;  // minor linear x
  style.minorGridDotted = 0;
  EXPECT_EQ(GetMinorGridKind(false, true), NRSDefaults::kGridSolid);
  EXPECT_EQ(GetMinorGridKind(true, true), NRSDefaults::kGridNone);
  style.gridBytes[6] = 0;  // major log y
  EXPECT_EQ(GetMajorGridKind(true, false), NRSDefaults::kGridNone);
  style.majorGridDotted = 0;
  EXPECT_EQ(GetMajorGridKind(false, false), NRSDefaults::kGridSolid);
}

TEST_F(ReportStyleTest, ViewerSplitIsSaved) {
  EXPECT_TRUE(SetViewerSplit(0.4));
  // Changed in memory alone. Reading 0.4 after the reload proves that SetViewerSplit itself wrote
  // the file.
  GetReportStyle().viewerSplit = 0.1;
  ReloadReportStyle();
  EXPECT_EQ(GetViewerSplit(), 0.4);
  SetReportStylePath(CStr::FromUtf8((m_folder.Path() / "missing" / "style.dta").string()));
  EXPECT_FALSE(SaveReportStyle()) << "a folder that does not exist";
}

// Creating a listener registers it and destroying it removes it; the test makes no separate call
// for either.
class CCountingListener : public CReportDefaultsNotify {
 public:
  void OnReportDefaultsChanged() override {
    ++calls;
    if (action) action();
  }
  int calls = 0;
  std::function<void()> action;
};

TEST(ReportDefaultsNotifyTest, ListenersMayComeAndGoDuringTheCall) {
  auto a = std::make_unique<CCountingListener>();
  auto b = std::make_unique<CCountingListener>();
  // Listeners are called in the order of their addresses, so the test looks up which one is first
  // and lets that one destroy the other before its turn.
  CCountingListener* first = std::less<CCountingListener*>()(a.get(), b.get()) ? a.get() : b.get();
  std::unique_ptr<CCountingListener>& second = first == a.get() ? b : a;
  std::unique_ptr<CCountingListener> late;
  first->action = [&] {
    late = std::make_unique<CCountingListener>();
    second.reset();
  };
  NotifyReportDefaultsChanged();
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(late->calls, 0);
  // Cleared so that the second call does not replace the late listener with a new one.
  first->action = nullptr;
  NotifyReportDefaultsChanged();
  EXPECT_EQ(late->calls, 1);
  EXPECT_EQ(CReportDefaultsNotify::GetListeners().count(late.get()), 1u);
}

}  // namespace
