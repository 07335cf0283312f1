/*
 * Checks that paths stored in Windows form are turned into paths below configured folders, and
 * that a path read from a record survives being written and read again. The table of folders is
 * shared state: the test clears it, sets a general folder, a share and a drive, and clears it once
 * more at the end. The first loop calls the conversion directly, the later ones go through the
 * record format.
 */
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "foundation/files/FileSpec.h"

namespace {

std::string U8(const CStr& s) { return s.ToUtf8(); }

TEST(FileSpecStoredPaths, WindowsPathsLandInsideTheirFolder) {
  ResetStoredPathFolders();
  SetStoredPathFolder(u"", u"/srv/data/");
  SetStoredPathFolder(u"\\\\Server\\Share", u"/mnt/share");
  SetStoredPathFolder(u"d:", u"/mnt/d");
  // Drives and shares match without regard to case, and those with no entry of their own, such as
  // C:, go to /srv/data. Steps upwards stop at the folder: c:\..\..\etc\passwd becomes
  // /srv/data/etc/passwd.
  const struct {
    const char16_t* stored;
    const char* converted;
  } cases[] = {
      {u"C:\\Data\\a.SMP", "/srv/data/Data/a.SMP"},
      {u"c:\\..\\..\\etc\\passwd", "/srv/data/etc/passwd"},
      {u"C:\\Data\\.\\sub\\..\\", "/srv/data/Data/"},
      {u"C:", "/srv/data"},
      {u"D:\\x.smp", "/mnt/d/x.smp"},
      {u"\\\\SERVER\\share\\x\\y.smp", "/mnt/share/x/y.smp"},
      {u"\\\\other\\vol\\..\\..\\y.smp", "/srv/data/y.smp"},
      {u"\\Data\\a.SMP", "/srv/data/Data/a.SMP"},
      // Relative paths resolve inside the folder too, whatever their separators; a bare name stays.
      {u"Data\\a.SMP", "/srv/data/Data/a.SMP"},
      {u"..\\..\\..\\etc\\cron.d\\x.smp", "/srv/data/etc/cron.d/x.smp"},
      {u"../../etc/x.smp", "/srv/data/etc/x.smp"},
      {u"a.smp", "a.smp"},
      {u"/home/u/a.smp", "/home/u/a.smp"},
      {u"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(ConvertStoredPath(c.stored)), c.converted) << CStr(c.stored).ToUtf8();

  // Reading a record converts the stored path.
  for (const auto& [text, converted] :
       {std::pair{u"C:\\Data\\b.SMP", "/srv/data/Data/b.SMP"}, std::pair{u"..\\..\\x.smp", "/srv/data/x.smp"}}) {
    std::ostringstream out;
    // The record is put together by hand so that it holds the stored path unconverted; the
    // conversion seen below is then the work of Read.
    out.write("\xE0\x01\x00", 3);
    CStr(text).WriteBinary(out);
    std::istringstream in(out.str());
    CFileSpec stored;
    EXPECT_TRUE(stored.Read(in));
    EXPECT_EQ(U8(stored.GetFullPath()), converted);
  }

  // A path read from a record writes and reads back the same.
  auto readBack = [](const CFileSpec& spec) {
    std::ostringstream out;
    EXPECT_TRUE(spec.Write(out));
    std::istringstream in(out.str());
    CFileSpec again;
    EXPECT_TRUE(again.Read(in));
    return U8(again.GetFullPath());
  };
  // Blanks, control characters, dots at the end of parts and an unpaired surrogate: once converted
  // and parsed, such a path must already have the form that another write and read leave
  // unchanged.
  for (const char16_t* stored : {u"a/..\n/x/..", u"a/..\n....\n..", u"a/b \t.", u"\x03\xDC20", u"d/\xD800x.smp",
                                 u"a\\ \\x\\..", u"C:\\d\\..\t\\e\\.."}) {
    CFileSpec once(ConvertStoredPath(stored));
    EXPECT_EQ(readBack(once), U8(once.GetFullPath())) << CStr(stored).ToUtf8();
  }
  ResetStoredPathFolders();
  EXPECT_FALSE(GetStoredPathFolder(u"C:").IsEmpty());  // the user's data folder
}

}  // namespace
