/*
 * Tests the list that places sample files on analysis ports: what it refuses, how it loads,
 * browses, releases and reloads, where its method file lives and how its record is stored. The
 * fixture writes real files into a test folder, and messages land in a fake log, from which shown
 * texts are turned back into resource ids for comparison. Browsing runs through a replaced file
 * selector that picks given names, installed in a global factory and removed after each test.
 * Stored records are compared with bytes that Python builds from the layout.
 */
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../editors/SampleEditorFixture.h"
#include "../PythonFixture.h"
#include "common/ChoosingFace.h"
#include "persistence/files/AttrCacheDb.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/samples/AnalysisSamplesData.h"

namespace sampleeditortest {
namespace {

using L = CAnalysisSamplesData;

class AnalysisSamplesDataTest : public SampleEditorTest {
 protected:
  void TearDown() override {
    // The factory is global and would otherwise hand this test's choice of files to the next one.
    SetFileSelectFaceFactory({});
    SampleEditorTest::TearDown();
  }
  // A sample file with the status (attribute 3 as the text when one is given).
  CFileSpec MakeSampleFile(const std::string& name, uint16_t status = kSampleNoData,
                           const char16_t* attribute = nullptr) {
    const CFileSpec path = Path(name);
    {
      // The inner block destroys the sample before the attribute is changed, so the file is no
      // longer in use by this object.
      CGasAdsSample sample(path, kHVIEditing);
      sample.SetStatus(status);
      // An empty file spec saves the sample under the path it was constructed with.
      EXPECT_TRUE(sample.SaveAsFile(CFileSpec()));
    }
    if (attribute) {
      EXPECT_TRUE(GetFileManager()->SetFileAttribute(path, 3, CStr(attribute)));
    }
    return path;
  }
  // The selector of the next browse picks the names; files of this program's product are listed.
  void Pick(std::vector<CStr> names) {
    SFAttrEntry product;
    product.id = 0;
    product.text = u"Aldrane K618";
    GetFileManager()->SetListingFilter({product});
    CFileSpec folder;
    // The name "x" serves only to get at the test folder; no such file is made.
    folder.SetFolder(Path("x").GetFolder());
    // The factory runs later, inside BrowseSampleFiles, so the lambda holds its own copies of the
    // folder and the names.
    SetFileSelectFaceFactory(
        [folder, names](CFileSelector&) { return std::make_unique<CChoosingFace>(folder, names); });
  }
  // Gives the ids of the shown message boxes in order, so that one comparison covers both their
  // number and their kind.
  std::vector<uint32_t> BoxIds() const {
    std::vector<uint32_t> ids;
    for (const SMessageItem& item : logRecord->boxes) ids.push_back(FirstWordId(item.text));
    return ids;
  }
  // The id of a message text by the fixed start and end of its resource text.
  static uint32_t FirstWordId(const CStr& text) {
    // The first id that fits wins.
    for (uint32_t id : {L::kMsgFolderMissing, L::kMsgApplicationFile, L::kMsgNotWritable, L::kMsgStatusRefused,
                        L::kMsgFileOnOtherPort, L::kMsgTooManyFiles, L::kMsgNotASample, L::kMsgStoredFileMissing}) {
      const std::string format = CStr::CStrFromId(id).ToUtf8();
      const std::string shown = text.ToUtf8();
      // Everything from the first to the last percent sign counts as filled in. A format "No %1%
      // here" gives the head "No " and the tail " here", which fit "No a.SMP here".
      const size_t open = format.find('%');
      const size_t close = format.rfind('%');
      // Without a percent sign there is no split point, so such a format is passed over and its id
      // can't be returned.
      if (open == std::string::npos || format.empty()) continue;
      const std::string head = format.substr(0, open);
      const std::string tail = format.substr(close + 1);
      // The length test comes first: it keeps the head and tail from overlapping in a short text
      // and the subtraction below from wrapping around.
      if (shown.size() >= head.size() + tail.size() && shown.compare(0, head.size(), head) == 0 &&
          shown.compare(shown.size() - tail.size(), tail.size(), tail) == 0)
        return id;
    }
    // An unknown text gives 0, which shows up in BoxIds as a wrong id instead of vanishing.
    return 0;
  }
};

TEST_F(AnalysisSamplesDataTest, RefusedPortsDoNothingAndSaySoWithoutMessage) {
  const CFileSpec file = MakeSampleFile("a.SMP");
  // Port numbers count from 0, so port 3 of 3 is already outside. In {1, 2, 0} port 0 lies within
  // the count and is still refused, because a one-port list accepts only its selected port.
  struct Case {
    uint32_t ports, selected, port;
  } cases[] = {{3, 0, 3}, {3, 0, 100}, {1, 0, 1}, {1, 2, 0}, {1, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ports << " ports, selected " << c.selected << ", port " << c.port);
    L list(300, c.ports, 5, 72);
    list.SetSelectedPort(c.selected);
    EXPECT_FALSE(list.IsValidPort(c.port));
    EXPECT_FALSE(list.AssignSampleFile(c.port, file));
    EXPECT_FALSE(list.IsFileFreeForPort(c.port, file));
    EXPECT_FALSE(list.BrowseSampleFiles(c.port, true));
    list.SetPortSelected(c.port, 1);
    list.SetPortRunState(c.port, 1);
    // A refused port still yields a reference that can be written to. The 7 must not stick: the
    // next call has to read 0 again.
    list.PortSelectedRef(c.port) = 7;
    EXPECT_FALSE(list.IsPortSelected(c.port));
    EXPECT_EQ(list.PortSelectedRef(c.port), 0);
    EXPECT_FALSE(list.AnyPortInState(1));
    EXPECT_TRUE(list.GetSampleFile(c.port).IsEmpty());
    EXPECT_EQ(list.GetSamplePtr(c.port), nullptr);
  }
  // The selected port of a one-port list works.
  L single(300, 1, 5, 72);
  EXPECT_TRUE(single.AssignSampleFile(0, file));
  EXPECT_EQ(single.CountLoadedSamples(), 1u);
  EXPECT_TRUE(logRecord->boxes.empty());
}

TEST_F(AnalysisSamplesDataTest, StatusOfTheFileDecidesWhetherItIsPlaced) {
  // The status is read as a number, and 0x40 is 64 in hexadecimal, so both spellings are accepted.
  // An empty text passes too, while "0" and text that is no number are refused.
  struct Case {
    const char16_t* attribute;
    bool placed;
  } cases[] = {{u"", true},   {u"8", true},  {u"64", true}, {u"0x40", true},
               {u"1", false}, {u"4", false}, {u"0", false}, {u"abc", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.attribute).ToUtf8());
    logRecord->boxes.clear();
    // Each case saves the same status and sets another attribute text, so the attribute alone
    // makes the difference.
    const CFileSpec file = MakeSampleFile("s.SMP", kSampleNoData, c.attribute);
    L list(300, 2, 5, 72);
    EXPECT_EQ(list.AssignSampleFile(1, file), c.placed);
    EXPECT_EQ(list.GetSamplePtr(1) != nullptr, c.placed);
    EXPECT_EQ(list.IsPortChanged(1), c.placed);
    EXPECT_EQ(list.GetSampleFile(1).IsSamePath(file), c.placed);
    EXPECT_EQ(BoxIds(), c.placed ? std::vector<uint32_t>{} : std::vector<uint32_t>{L::kMsgStatusRefused});
  }
}

TEST_F(AnalysisSamplesDataTest, OneFileGoesOnOnePortAndNamesDifferingInCaseAreTwoFiles) {
  const CFileSpec a = MakeSampleFile("a.SMP");
  // This needs a file system that tells upper from lower case; elsewhere it would write over
  // a.SMP.
  const CFileSpec upper = MakeSampleFile("A.SMP");
  L list(300, 3, 5, 72);
  ASSERT_TRUE(list.AssignSampleFile(0, a));
  // Kept to show that the refused assignment below leaves the very same object on port 0 and
  // doesn't reload it.
  CSampleDocument* first = list.GetSamplePtr(0);
  EXPECT_FALSE(list.AssignSampleFile(1, a));
  EXPECT_EQ(BoxIds(), std::vector<uint32_t>{L::kMsgFileOnOtherPort});
  EXPECT_EQ(list.GetSamplePtr(0), first);
  EXPECT_TRUE(list.GetSampleFile(0).IsSamePath(a));
  EXPECT_TRUE(list.GetSampleFile(1).IsEmpty());
  // Another file whose name differs only in case.
  EXPECT_TRUE(list.AssignSampleFile(1, upper));
  EXPECT_EQ(list.CountLoadedSamples(), 2u);
  // The same port may take its own file again.
  EXPECT_TRUE(list.IsFileFreeForPort(0, a));
}

TEST_F(AnalysisSamplesDataTest, LoadingRefusesWhatCannotBeASampleOfThePort) {
  const CFileSpec good = MakeSampleFile("a.SMP");
  const CFileSpec readOnly = MakeSampleFile("r.SMP");
  // Mode 0444 leaves the file readable but not writable, which is enough for loading with mode 3
  // to refuse it.
  ASSERT_EQ(::chmod(readOnly.GetFullPath().ToUtf8().c_str(), 0444), 0);
  // The case that demands an existing new.SMP stands before the one that makes a sample under that
  // name, so that nothing can be there yet.
  struct Case {
    std::string name;
    CFileSpec file;
    int mode;
    bool mustExist;
    std::vector<uint32_t> boxes;
    bool loaded;
  } cases[] = {
      {"missing folder", Path("none/a.SMP"), 3, false, {L::kMsgFolderMissing}, false},
      {"read-only for editing", readOnly, 3, false, {L::kMsgNotWritable}, false},
      {"missing, must exist", Path("new.SMP"), 3, true, {}, false},
      {"missing, made new", Path("new.SMP"), 3, false, {}, true},
      {"good", good, 3, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logRecord->boxes.clear();
    logRecord->added.clear();
    L list(300, 2, 5, 72);
    list.LoadSample(1, c.file, c.mode, c.mustExist, 0);
    EXPECT_EQ(BoxIds(), c.boxes);
    EXPECT_EQ(list.GetSamplePtr(1) != nullptr, c.loaded);
    // A successful load sets the flag for existing and for new files alike; a refused one leaves
    // it at 0.
    EXPECT_EQ(list.GetNewSamplesOnly(), c.loaded ? 1 : 0);
    // This refusal opens no box and goes into the log instead, so the last added entry is looked
    // at.
    if (c.name == "missing, must exist") {
      ASSERT_FALSE(logRecord->added.empty());
      EXPECT_EQ(FirstWordId(logRecord->added.back().text), L::kMsgNotASample);
    }
  }
  ::chmod(readOnly.GetFullPath().ToUtf8().c_str(), 0644);
}

TEST_F(AnalysisSamplesDataTest, BrowsingPlacesTheChosenFilesOnConsecutivePorts) {
  const CFileSpec files[] = {MakeSampleFile("a.SMP"), MakeSampleFile("b.SMP"), MakeSampleFile("c.SMP")};
  // The fourth file exists only to exceed the three ports.
  MakeSampleFile("d.SMP");
  // More files than ports from the given one.
  Pick({u"a.SMP", u"b.SMP", u"c.SMP", u"d.SMP"});
  {
    L list(300, 3, 5, 72);
    EXPECT_FALSE(list.BrowseSampleFiles(0, true));
    EXPECT_EQ(BoxIds(), std::vector<uint32_t>{L::kMsgTooManyFiles});
    // The message names how many files would have fitted: 3 from port 0 on.
    EXPECT_NE(logRecord->boxes.back().text.FindText(CStr(u"3")), -1);
    // Too many files place nothing at all; the first three are not taken either.
    EXPECT_EQ(list.CountLoadedSamples(), 0u);
  }
  Pick({u"a.SMP", u"b.SMP", u"c.SMP"});
  logRecord->boxes.clear();
  {
    // The block ends this list, and with it the hold on its samples, before the next list takes
    // c.SMP.
    L list(300, 3, 5, 72);
    ASSERT_TRUE(list.BrowseSampleFiles(0, true));
    for (uint32_t port = 0; port < 3; ++port) {
      SCOPED_TRACE(port);
      EXPECT_TRUE(list.GetSampleFile(port).IsSamePath(files[port]));
      EXPECT_NE(list.GetSamplePtr(port), nullptr);
    }
    EXPECT_TRUE(logRecord->boxes.empty());
  }
  // From a later port one file fits.
  Pick({u"c.SMP"});
  L other(300, 3, 5, 72);
  EXPECT_TRUE(other.BrowseSampleFiles(2, true));
  EXPECT_TRUE(other.GetSampleFile(2).IsSamePath(files[2]));
  // A cancelled selector changes nothing.
  Pick({});
  EXPECT_FALSE(other.BrowseSampleFiles(0, true));
  EXPECT_TRUE(other.GetSampleFile(0).IsEmpty());
}

TEST_F(AnalysisSamplesDataTest, ReloadAndAnalystSkipCompleteSamples) {
  L empty(300, 3, 5, 72);
  // Without any placed file a reload counts 0 and leaves the flag unset.
  EXPECT_EQ(empty.ReloadAllSamples(3), 0u);
  EXPECT_EQ(empty.GetNewSamplesOnly(), 0);

  const CFileSpec a = MakeSampleFile("a.SMP");
  const CFileSpec b = MakeSampleFile("b.SMP");
  const CFileSpec c = MakeSampleFile("c.SMP");
  {
    L list(300, 3, 5, 72);
    ASSERT_TRUE(list.AssignSampleFile(0, a));
    ASSERT_TRUE(list.AssignSampleFile(1, b));
    ASSERT_TRUE(list.AssignSampleFile(2, c));
    // The first sample is complete: it keeps its analyst, the ports after it still get theirs.
    list.GetSamplePtr(0)->SetStatus(kSampleComplete);
    // The status has to reach the file, because the reload below builds the samples from their
    // files again.
    ASSERT_TRUE(list.GetSamplePtr(0)->SaveAsFile(CFileSpec()));
    list.SetAnalystInAllSamples(u"Marlow");
    EXPECT_EQ(list.ReleaseAllSamples(), 1);
    // The first release returned 1 because there were samples to let go; now none are left. The
    // ports keep their paths, which is why the reload still finds 3.
    EXPECT_EQ(list.ReleaseAllSamples(), 0);
    EXPECT_EQ(list.ReloadAllSamples(3), 3u);
    EXPECT_EQ(list.GetNewSamplesOnly(), 1);
  }
  // The files are read only after the list is gone, so the analysts seen here are those on disk.
  for (const auto& [file, analyst] : {std::pair{a, u""}, std::pair{b, u"Marlow"}, std::pair{c, u"Marlow"}}) {
    SCOPED_TRACE(file.GetFileName().ToUtf8());
    CGasAdsSample read(file, kHVIReading);
    ASSERT_NE(read.GetCollectedData(), nullptr);
    EXPECT_EQ(read.GetCollectedData()->GetAnalyst(), CStr(analyst));
  }
}

TEST_F(AnalysisSamplesDataTest, MethodFileLivesInAPrivateFolderOfItsOwn) {
  std::string folder;
  {
    L first(300, 2, 5, 72);
    L second(300, 2, 5, 72);
    const CFileSpec method = first.GetMethodFile();
    ASSERT_FALSE(method.IsEmpty());
    EXPECT_EQ(method.GetExtension(), CStr(u".MTH"));
    EXPECT_FALSE(method.FileExists());
    // Two lists with equal arguments must not share a folder, or one would remove the other's
    // method file.
    EXPECT_FALSE(method.GetFolder() == second.GetMethodFile().GetFolder());
    folder = method.GetFolder().ToUtf8();
    // A trailing slash is cut off so that a file name can be appended below; the size test keeps a
    // bare "/" whole.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits; 0700 means that only the owner may list or enter the
    // folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The defaults name a new folder and remove the old one with its file.
    ASSERT_TRUE(MakeSampleFile("m.SMP").FileExists());
    // GetMethodFile only names a path, so a saved sample is copied there to give the cleanup
    // something to remove.
    std::filesystem::copy_file(Path("m.SMP").GetFullPath().ToUtf8(), method.GetFullPath().ToUtf8());
    // As the method's save leaves it: the folder's attribute cache beside the file.
    { CAttrCacheDb cache(method, {}); }
    // The second file matters because a folder must be empty before it can be removed.
    ASSERT_TRUE(std::filesystem::exists(folder + "/HVLDIR.DB3"));
    first.SetDefaults();
    // The spec was copied before SetDefaults and still names the old file.
    EXPECT_FALSE(method.FileExists());
    EXPECT_NE(::stat(folder.c_str(), &st), 0);
    folder = first.GetMethodFile().GetFolder().ToUtf8();
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  }
  struct stat st {};
  // Destroying the list removes its folder as well, here the one that SetDefaults had made.
  EXPECT_NE(::stat(folder.c_str(), &st), 0);
}

// The record as the layout gives it: version byte, marker 1, NewSamplesOnly, then one path per port.
constexpr char kRecordScript[] = R"(
def filespec(s):
    return b'\xe0' + struct.pack('<H', 1) + cstr(s)
def record(marker, new_only, paths):
    return bytes([1, marker]) + struct.pack('<H', new_only) + b''.join(filespec(p) for p in paths)
)";

// Each call gets the helpers and the record functions anew, so the argument is a single Python
// expression.
std::string RecordBytes(const std::string& call) {
  return sampletest::PythonBytes(std::string(sampletest::kPythonHelpers) + kRecordScript + "out += " + call);
}

TEST_F(AnalysisSamplesDataTest, StoredRecordReadsWithMissingFilesEmptied) {
  const std::string present = MakeSampleFile("a.SMP").GetFullPath().ToUtf8();
  const std::string missing = Path("gone.SMP").GetFullPath().ToUtf8();
  // Port 1 is stored with an empty path, which means no file and must not be reported as a missing
  // one.
  const std::string bytes = RecordBytes("record(1, 1, ['" + present + "', '', '" + missing + "'])");
  ASSERT_FALSE(bytes.empty());
  L list(300, 3, 5, 72);
  std::istringstream in(bytes);
  ASSERT_TRUE(list.Read(in));
  EXPECT_EQ(list.GetNewSamplesOnly(), 1);
  EXPECT_EQ(list.GetSampleFile(0).GetFullPath().ToUtf8(), present);
  EXPECT_TRUE(list.GetSampleFile(1).IsEmpty());
  EXPECT_TRUE(list.GetSampleFile(2).IsEmpty());
  // One message, for the missing file alone, with its path shortened.
  ASSERT_EQ(logRecord->added.size(), 1u);
  EXPECT_EQ(FirstWordId(logRecord->added[0].text), L::kMsgStoredFileMissing);
  EXPECT_NE(logRecord->added[0].text.FindText(Path("gone.SMP").GetCompactPath(L::kShownPathChars)), -1);
  EXPECT_EQ(logRecord->added[0].kind, kMessagePopup);
  // Written back: the bytes of the same layout with the emptied path.
  std::ostringstream out;
  ASSERT_TRUE(list.Write(out));
  // The missing path is not kept for later: once written back, the record has forgotten it.
  EXPECT_EQ(out.str(), RecordBytes("record(1, 1, ['" + present + "', '', ''])"));
}

TEST_F(AnalysisSamplesDataTest, DamagedRecordsAreRefusedAndLeaveDefaults) {
  const std::string good = RecordBytes("record(1, 1, ['', '', ''])");
  ASSERT_FALSE(good.empty());
  // Cutting three bytes off the end damages the last path, and keeping three leaves half of the
  // 16-bit flag. The last case announces a text length of 0x7ffffff0, over two thousand million,
  // with nothing behind it, so Read must fail instead of relying on that number.
  struct Case {
    std::string name;
    std::string bytes;
  } cases[] = {
      {"other marker", RecordBytes("record(2, 1, ['', '', ''])")},
      {"two paths for three ports", RecordBytes("record(1, 1, ['', ''])")},
      {"cut inside a path", good.substr(0, good.size() - 3)},
      {"cut before the flag", good.substr(0, 3)},
      {"path longer than the record", RecordBytes("record(1, 0, ['', '']) + b'\\xe0\\x01\\x00\\xe0\\x01\\x00' + "
                                                  "struct.pack('<I', 0x7ffffff0)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty record would be refused too, so a script that yields nothing must not pass for a
    // damaged record.
    ASSERT_FALSE(c.bytes.empty());
    L list(300, 3, 5, 72);
    // Set to 1 first, so that the 0 below proves that the failed Read restored the default.
    list.SetNewSamplesOnly(1);
    std::istringstream in(c.bytes);
    EXPECT_FALSE(list.Read(in));
    EXPECT_EQ(list.GetNewSamplesOnly(), 0);
    for (uint32_t port = 0; port < 3; ++port) EXPECT_TRUE(list.GetSampleFile(port).IsEmpty());
  }
}

}  // namespace
}  // namespace sampleeditortest
