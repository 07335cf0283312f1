// The DFT model list over a models folder of small model files whose headers Python's struct writes from
// the file layout: version byte, category, type and geometry (16 bits each), the temperature (double), then
// the adsorptive, name and two descriptive texts: fixed narrow fields of 4, 40, 40 and 128 bytes in version
// 1, binary texts (0xE0, version 1, byte count, UTF-16LE with its terminator) from version 2 on.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "reports/framework/options/DFTModelList.h"

namespace {

namespace fs = std::filesystem;

// Builds small DFT model files in a temporary folder, loads them into the model list and checks
// which files are taken, in what order, and how a stored choice is found again. The header bytes
// come from a Python program run for each file, so they do not depend on the C++ reader under
// test. The list is a single shared instance and user messages go to a shared queue, so the
// fixture clears both around each test. Files must be written before the load call, which replaces
// whatever the list held.
std::string Header(uint16_t category, uint16_t type, uint16_t geometry, const std::string& name, int version = 1) {
  const std::string program =
      "import struct, sys\n"
      "c, t, g, v = (int(x) for x in sys.argv[1:5])\n"
      "name = sys.argv[5]\n"
      "def text(s):\n"
      "    d = (s + '\\0').encode('utf-16-le') if s else b''\n"
      "    return struct.pack('<BHI', 0xE0, 1, len(d)) + d\n"
      "head = struct.pack('<B3Hd', v, c, t, g, 77.35)\n"
      "if v == 1:\n"
      "    body = struct.pack('<4s40s40s128s', b'N2', name.encode('cp1252'), b'slit', b'')\n"
      "else:\n"
      "    body = text('N2') + text(name) + text('slit') + text('')\n"
      "sys.stdout.buffer.write(head + body)\n";
  // The argument order must match the program: four integers with the version last, read from
  // argv[1:5], then the name as argv[5].
  const testsupport::ProgramResult result =
      testsupport::RunProgram({testsupport::kSystemPython, "-c", program, std::to_string(category),
                               std::to_string(type), std::to_string(geometry), std::to_string(version), name});
  EXPECT_EQ(result.exitCode, 0);
  return result.output;
}

// Binary mode keeps a byte such as 0x0A from being changed on Windows. The temporary stream closes
// at the end of the statement, so the file is complete before a test loads the folder.
void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class DFTModelListTest : public ::testing::Test {
 protected:
  // Clearing both before and after keeps entries and messages from leaking in from an earlier test
  // or out to a later one in the same process.
  void SetUp() override {
    ResetUserMessagesForTest();
    list.Clear();
  }
  void TearDown() override {
    list.Clear();
    ResetUserMessagesForTest();
  }
  // The trailing slash makes the path name a folder and not a file in it. The tests place their
  // model files in "models" below that folder.
  CFileSpec Settings() const { return CFileSpec(CStr::FromUtf8(folder.Path().string() + "/")); }
  // Text and severity must both match, so another queued message, or the same text at another
  // severity, is not counted.
  size_t NoModelsMessages() const {
    size_t count = 0;
    for (const SMessageItem& item : GetQueuedMessages())
      if (item.text == CStr::CStrFromId(CDFTModelList::kNoModelsText) && item.severity == CDFTModelList::kSeverity)
        ++count;
    return count;
  }

  // A new fixture object is built for each test, so files from one test do not appear in another,
  // whereas the list below refers to the one instance.
  testsupport::TempFolder folder{"dft-models"};
  CDFTModelList& list = CDFTModelList::GetInstance();
};

// The result is 1 for DF2, 2 for DF3 and 0 for a refused extension. Case does not matter, but the
// leading dot and the exact length do: "DF2." and ".D2F3" both give 0.
TEST_F(DFTModelListTest, OnlyModelExtensionsCount) {
  for (const char16_t* accepted : {u".DF2", u".DF3", u".df3", u".dF2"})
    EXPECT_NE(CDFTModelList::ModelFileKind(accepted), 0);
  EXPECT_EQ(CDFTModelList::ModelFileKind(u".DF3"), 2);
  EXPECT_EQ(CDFTModelList::ModelFileKind(u".df2"), 1);
  for (const char16_t* refused : {u".DF", u".D2F3", u".DF5", u".DF4", u".DAT", u"", u"DF2."})
    EXPECT_EQ(CDFTModelList::ModelFileKind(refused), 0) << CStr(refused).ToUtf8();
}

TEST_F(DFTModelListTest, AMissingModelsFolderTellsTheUserAndLeavesTheListEmpty) {
  // The temporary folder exists, but no "models" folder was created in it.
  list.LoadModels(Settings());
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(NoModelsMessages(), 1u);
  EXPECT_FALSE(CStr::CStrFromId(CDFTModelList::kNoModelsText).IsEmpty());
}

TEST_F(DFTModelListTest, AnEmptyModelsFolderIsNamedAsEmptyNotAsMissing) {
  EXPECT_EQ(list.GetEmptyListText(), CStr::CStrFromId(CDFTModelList::kNoModelsText)) << "before a load";
  fs::create_directories(folder.Path() / "models");
  // A file that is not a model must not count, so this folder is still treated as empty.
  Write(folder.Path() / "models" / "notes.txt", "no model");
  list.LoadModels(Settings());
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(NoModelsMessages(), 0u);
  // After a load that found the folder but no models, the text names the folder searched and the
  // file pattern, and no message is queued.
  const std::string text = list.GetEmptyListText().ToUtf8();
  EXPECT_NE(text, CStr::CStrFromId(CDFTModelList::kNoModelsText).ToUtf8());
  EXPECT_NE(text.find((folder.Path() / "models").string()), std::string::npos) << text;
  EXPECT_NE(text.find("*.DF3"), std::string::npos) << text;
}

TEST_F(DFTModelListTest, ReadsTheModelHeadersOfTheFolderAndFindsAChoiceByItsIdentity) {
  const fs::path models = folder.Path() / "models";
  fs::create_directories(models / "sub");
  Write(models / "a.DF2", Header(0, 0, 1, "Carbon Slit"));
  Write(models / "b.df3", Header(1, 0, 0, "Tarazona"));
  // The numbers before the texts take 1 + 6 + 8 = 15 bytes and the adsorptive 4 more, so 20 bytes
  // end one byte into the name.
  Write(models / "short.DF2", Header(0, 0, 0, "cut").substr(0, 20));  // truncated: left out
  Write(models / "c.DAT", Header(0, 0, 0, "not a model"));
  Write(models / "sub" / "d.DF2", Header(0, 0, 0, "below"));  // sub-folders are not searched
  for (const char* refused : {"e.DF", "f.D2F3", "g.DF5"}) Write(models / refused, Header(0, 0, 0, refused));
  Write(models / "h.DF3", Header(0, 1, 0, "Binary texts", 2));
  list.LoadModels(Settings());
  EXPECT_EQ(NoModelsMessages(), 0u);
  // Only a.DF2, b.df3 and h.DF3 remain, in file name order, which puts the version 2 file at index
  // 2.
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list[2].m_identifier, CStr(u"Binary texts"));
  EXPECT_EQ(list[2].m_text3, CStr(u"slit"));
  CDFTModelSpec wanted;
  // The name matches in any case, and the empty text passed here does not keep the search from
  // finding an entry whose gas is N2.
  wanted.Set(0, 0, 1, 0, CStr(), CStr(u"carbon slit"));
  const int found = list.IndexOf(wanted);
  ASSERT_GE(found, 0);
  EXPECT_EQ(list[static_cast<size_t>(found)].m_fileKind, 1);
  EXPECT_EQ(list[static_cast<size_t>(found)].m_gas, CStr(u"N2"));
  EXPECT_EQ(list[static_cast<size_t>(found)].m_path, CStr::FromUtf8((models / "a.DF2").string()));
  wanted.Set(0, 0, 0, 0, CStr(), CStr(u"Carbon Slit"));  // another geometry
  EXPECT_EQ(list.IndexOf(wanted), -1);
  wanted.Set(1, 0, 0, 0, CStr(), CStr(u"TARAZONA"));
  ASSERT_GE(list.IndexOf(wanted), 0);
  EXPECT_EQ(list[static_cast<size_t>(list.IndexOf(wanted))].m_fileKind, 2);
  // A second load replaces the list rather than adding to it.
  list.LoadModels(Settings());
  EXPECT_EQ(list.GetCount(), 3u);
  // The result reports whether each model file could be read. One bad file makes it false,
  // although LoadModels still lists the good ones.
  EXPECT_FALSE(list.ScanFolder(CStr::FromUtf8(models.string())));  // the truncated file could not be read
}

TEST_F(DFTModelListTest, FileNamesDecideTheOrderAndACopyHasNoFileKind) {
  const fs::path models = folder.Path() / "models";
  fs::create_directories(models);
  // Written in reverse: the listing order of the folder does not decide which one is found.
  for (const char* name : {"z.DF3", "m.DF2", "a.DF2"}) Write(models / name, Header(0, 0, 1, "Same"));
  // The free function fills the same shared instance, so its result is checked through list.
  LoadDFTModelFolder(Settings());
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(CStr::FromUtf8(fs::path(list[0].m_path.ToUtf8()).filename().string()), CStr(u"a.DF2"));
  EXPECT_EQ(CStr::FromUtf8(fs::path(list[2].m_path.ToUtf8()).filename().string()), CStr(u"z.DF3"));
  // All three entries have the same identity, so the search for z.DF3 stops at the first, a.DF2 at
  // index 0.
  EXPECT_EQ(list.IndexOf(list[2]), 0);
  // Copying keeps the path and the read mark but sets the file kind to 0; the source keeps its 2.
  // Assignment below follows the same rule.
  CDFTModelSpec copy(list[2]);
  EXPECT_EQ(list[2].m_fileKind, 2);
  EXPECT_EQ(copy.m_fileKind, 0);
  EXPECT_EQ(copy.m_path, list[2].m_path);
  EXPECT_TRUE(copy.m_read);
  CDFTModelSpec assigned;
  assigned = list[0];
  EXPECT_EQ(assigned.m_fileKind, 0);
  EXPECT_EQ(assigned.m_identifier, CStr(u"Same"));
}

}  // namespace
