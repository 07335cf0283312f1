// Imported pore data: the stored data sets and list, the text import and the clipboard paste.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/framework/options/PoreDataPrefixDialog.h"
#include "reports/framework/StandInReportTypes.h"

namespace {

using frameworktest::ReadRecord;
using frameworktest::WriteRecord;

// Checks how pore data sets are stored, imported from text and pasted from the clipboard. Import
// turns each heading and its number pairs into a set with sizes in angstroms, largest first, and
// the volume increments between neighbouring sizes in cm3/g. Volume outside the sizes is kept
// apart as a first and a last value. Pasting runs clipboard text through the same kind of import,
// may ask for a name prefix, and shows failures as user messages. A set is limited to 10000 pairs
// and a list to 25 sets.
std::string PoreFixture(const std::string& name) { return frameworktest::ReadFixture("options/" + name); }
std::string PoreText(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }
bool Has(const CStr& text, const std::string& part) { return text.ToUtf8().find(part) != std::string::npos; }

TEST(ImportedPoreRecords, DataSetsOfBothVersionsAndListsOfThem) {
  CImportedPoreDataSet set;
  ASSERT_TRUE(ReadRecord(set, PoreFixture("pore_set_v2.bin")));
  EXPECT_EQ(set.GetName(), CStr(u"Hg run"));
  EXPECT_EQ(set.GetSizes(), (CDoubleArray{1000.0, 500.0, 100.0}));
  // Three sizes bound two intervals, so there is one increment fewer than sizes. The 0.02 belongs
  // before the largest size.
  EXPECT_EQ(set.GetIncrements(), (CDoubleArray{0.1, 0.15}));
  EXPECT_EQ(set.GetFirst(), 0.02);
  EXPECT_EQ(WriteRecord(set), PoreFixture("pore_set_v2.bin"));

  // Version 1 held as many values as sizes, the first being the leading volume.
  CImportedPoreDataSet old;
  ASSERT_TRUE(ReadRecord(old, PoreFixture("pore_set_v1.bin")));
  EXPECT_EQ(old.GetIncrements(), (CDoubleArray{0.1, 0.15}));
  EXPECT_EQ(old.GetFirst(), 0.02);
  EXPECT_EQ(old.GetLast(), 0.0);
  EXPECT_TRUE(old.IsValid());
  // This read succeeds but leaves both arrays empty, so the values from the previous read into the
  // same object must be dropped.
  ASSERT_TRUE(ReadRecord(old, PoreFixture("pore_set_v1_uneven.bin")));
  EXPECT_TRUE(old.GetSizes().IsEmpty());
  EXPECT_TRUE(old.GetIncrements().IsEmpty());
  EXPECT_FALSE(ReadRecord(old, PoreFixture("pore_set_v3.bin")));

  CImportedPoreDataSetList list;
  ASSERT_TRUE(ReadRecord(list, PoreFixture("pore_list_two.bin")));
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list.GetAt(1)->GetName(), CStr(u"Second"));
  EXPECT_EQ(list.GetAt(1)->GetLast(), 0.75);
  EXPECT_EQ(WriteRecord(list), PoreFixture("pore_list_two.bin"));
  // One set more than the limit of 25 fails the read, and the two sets read before are gone as
  // well.
  EXPECT_FALSE(ReadRecord(list, PoreFixture("pore_list_26.bin")));
  EXPECT_TRUE(list.IsEmpty());
}

TEST(ImportedPoreRecords, CountsAboveTheImportLimitFailBeforeAnythingIsRead) {
  // Name "", 10001 sizes whose bytes are all there, no increments.
  std::string bytes("\x02\xe0\x01\x00\x00\x00\x00\x00", 8);
  // One more than the 10000 pairs a set may hold.
  const uint32_t count = 10001;
  bytes.append(reinterpret_cast<const char*>(&count), 4);
  bytes.append(count * 8, '\0');
  // Four bytes give an increment count of 0 and sixteen hold the first and last volumes. With the
  // record complete, only the count can make the read fail.
  bytes.append(std::string(4 + 16, '\0'));
  CImportedPoreDataSet set;
  EXPECT_FALSE(ReadRecord(set, bytes));
  EXPECT_TRUE(set.GetSizes().IsEmpty());
}

// One import and its expected result. The count covers the whole text, while the fields from sizes
// on describe only the first set, in stored units and falling order.
struct SImportCase {
  const char* what;
  std::string text;
  uint32_t count;
  std::vector<double> sizes;  // of the first data set
  std::vector<double> increments;
  double first;
  double last;
  const char* name;
};

TEST(ImportedPoreText, HeadingFormsUnitsAndDirections) {
  // Sizes in nm are multiplied by 10, giving 1000, 500 and 100. The running volumes 0.00, 0.10 and
  // 0.25 become the increments 0.10 and 0.15, with nothing left over at either end.
  const std::string formA = "Sample X (nm, cm3/g, Cumulative)\n100 0.00\n50 0.10\n10 0.25\n";
  // Falling totals 0.5, 0.3, 0.2 give the increments 0.2 and 0.1, and the remaining 0.2 becomes
  // the last volume. For incremental data the first volume has no interval before it and becomes
  // the first value. A radius is doubled: 0.5 um is a diameter of 1 um, or 10000. Volumes in mm3/g
  // are divided by 1000, so 500 becomes 0.5. A number followed by text, as in "250x", still counts
  // as 250.
  const std::vector<SImportCase> cases = {
      {"form A", formA, 1, {1000, 500, 100}, {0.10, 0.15}, 0, 0, "Sample X"},
      {"rising sizes are reversed",
       "Sample X (nm, cm3/g, cumulative)\n10 0.25\n50 0.10\n100 0.00\n",
       1,
       {1000, 500, 100},
       {0.10, 0.15},
       0,
       0,
       "Sample X"},
      {"falling cumulative volumes",
       "S (A, ml/g, Cumulative)\r\n300 0.5\r\n200 0.3\r\n100 0.2\r\n",
       1,
       {300, 200, 100},
       {0.2, 0.1},
       0,
       0.2,
       "S"},
      {"form B radius in um",
       "Run 4\nPore Radius (um) Incremental Volume (mL/g)\n0.5 0.01\n0.1 0.02\n0.05 0.03\n",
       1,
       {10000, 2000, 1000},
       {0.02, 0.03},
       0.01,
       0,
       "Run 4"},
      {"form B after a CR-only line has no name",
       "Run 5\r\n\r\nPore Diameter (nm) Cumulative Volume (cm3/g)\r\n10 0\r\n5 0.5\r\n",
       1,
       {100, 50},
       {0.5},
       0,
       0,
       ""},
      {"tokens split by commas and tabs, text skipped",
       "T (nm, mm3/g, Incremental)\nsize,volume\n10,\t500\n5 250x\n",
       1,
       {100, 50},
       {0.25},
       0.5,
       0,
       "T"},
      {"equal sizes are non-increasing", "E (A, cm3/g, Incremental)\n5 1\n5 2\n4 3\n", 1, {5, 5, 4}, {2, 3}, 1, 0, "E"},
      {"UTF-8 units", "U (\xc2\xb5m, cm\xc2\xb3/g, Incremental)\n1 1\n0.5 2\n", 1, {10000, 5000}, {2}, 1, 0, "U"},
      {"Windows-1252 units", "W (\xc5, cm\xb3/g, Incremental)\n9 1\n3 2\n", 1, {9, 3}, {2}, 1, 0, "W"},
      {"micrometres in Windows-1252", "M (\xb5m, ml/g, Incremental)\n2 1\n1 2\n", 1, {20000, 10000}, {2}, 1, 0, "M"},
      {"angstroms in UTF-8", "A (\xc3\x85, cm3/g, Incremental)\n9 1\n3 2\n", 1, {9, 3}, {2}, 1, 0, "A"},
      {"two data sets",
       formA + "Second (A, cm3/g, Incremental)\n20 1\n10 2\n",
       2,
       {1000, 500, 100},
       {0.10, 0.15},
       0,
       0,
       "Sample X"},
  };
  for (const SImportCase& c : cases) {
    SCOPED_TRACE(c.what);
    CImportedPoreDataSetList list;
    CStr error;
    EXPECT_EQ(list.ImportText(c.text, u"source", error), c.count);
    EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
    // Stops the test here on a wrong count, before GetAt(0) is used on a list that may be empty.
    ASSERT_EQ(list.GetCount(), c.count);
    const CImportedPoreDataSet& set = *list.GetAt(0);
    EXPECT_EQ(set.GetName().ToUtf8(), c.name);
    ASSERT_EQ(set.GetSizes().GetCount(), c.sizes.size());
    for (size_t i = 0; i < c.sizes.size(); ++i) EXPECT_DOUBLE_EQ(set.GetSizes()[static_cast<uint32_t>(i)], c.sizes[i]);
    ASSERT_EQ(set.GetIncrements().GetCount(), c.increments.size());
    // Increments may come from subtracting running totals, so they are compared within a tolerance
    // and not for equality.
    for (size_t i = 0; i < c.increments.size(); ++i)
      EXPECT_NEAR(set.GetIncrements()[static_cast<uint32_t>(i)], c.increments[i], 1e-12);
    EXPECT_NEAR(set.GetFirst(), c.first, 1e-12);
    EXPECT_NEAR(set.GetLast(), c.last, 1e-12);
  }
}

// Each reported part must appear in the error text after the one before it; other text may stand
// between them.
struct SFailureCase {
  const char* what;
  std::string text;
  uint32_t count;
  std::vector<std::string> reported;  // parts of the error text, in order
};

TEST(ImportedPoreText, FailuresAreReportedPerDataSet) {
  const std::string good = "Good (A, cm3/g, Incremental)\n20 1\n10 2\n";
  std::string many = "Long (A, cm3/g, Incremental)\n";
  // Sizes fall from 20000 to 8001 in 12000 pairs, so only the limit of 10000 can cut the set.
  for (int i = 0; i < 12000; ++i) many += std::to_string(20000 - i) + " 1\n";
  const std::string imported1 = FormatId(3114, 1).ToUtf8();
  const std::string imported2 = FormatId(3114, 2).ToUtf8();
  // Builds the expected failure line from the set's number in the text, counted from 1, and the
  // text of the reason.
  const auto failed = [](int n, uint32_t reason) { return FormatId(3115, n, CStr::CStrFromId(reason)).ToUtf8(); };
  // An unknown unit stops the import, so the good set after it is not taken. Too few pairs only
  // drop that set, and the next one is reported as number 2 because failed sets are numbered too.
  // A set cut at the limit still counts as imported, so the last case gives 2. Sizes 4, 5, 5 are
  // refused because they rise and then stay level, although level steps are accepted among falling
  // sizes.
  const std::vector<SFailureCase> cases = {
      {"an unknown size unit ends the import",
       "M (mm, cm3/g, Cumulative)\n1 0\n2 1\n" + good,
       0,
       {FormatId(3113, CStr(u"source")).ToUtf8(), failed(1, 3116), PoreText(3121), PoreText(3128)}},
      {"an unknown volume unit", "V (nm, l/kg, Cumulative)\n1 0\n2 1\n", 0, {failed(1, 3116)}},
      {"an unknown kind", "K (nm, cm3/g, Differential)\n1 0\n2 1\n", 0, {failed(1, 3116)}},
      {"no heading", "just text\n1 2\n", 0, {failed(1, 3116)}},
      {"too few pairs go on with the next", "F (nm, cm3/g, Cumulative)\n1 0\n" + good, 1, {failed(1, 3133), imported2}},
      {"sizes that go both ways", "B (A, cm3/g, Incremental)\n4 1\n5 2\n5 3\n", 0, {failed(1, 3117)}},
      {"flat cumulative volumes", "C (A, cm3/g, Cumulative)\n4 1\n3 1\n2 1\n", 0, {failed(1, 3119)}},
      {"a size of 0 is refused", "Z (A, cm3/g, Incremental)\n4 1\n0 2\n", 0, {FormatId(3115, 1, CStr()).ToUtf8()}},
      {"the pair limit cuts a data set and goes on", many + good, 2, {failed(1, 3118), imported2}},
  };
  for (const SFailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    CImportedPoreDataSetList list;
    CStr error;
    EXPECT_EQ(list.ImportText(c.text, u"source", error), c.count);
    EXPECT_EQ(list.GetCount(), c.count);
    size_t at = 0;
    for (const std::string& part : c.reported) {
      const size_t found = error.ToUtf8().find(part, at);
      // Must stop on a miss, since the next search position is calculated from the place found.
      ASSERT_NE(found, std::string::npos) << part << " in " << error.ToUtf8();
      at = found + part.size();
    }
  }
  CImportedPoreDataSetList list;
  CStr error;
  // The first 10000 pairs are kept, starting at 20000. The error text has the limit notice but not
  // the usual line for an imported set.
  ASSERT_EQ(list.ImportText(many, u"source", error), 1u);
  EXPECT_EQ(list.GetAt(0)->GetSizes().GetCount(), 10000u);
  EXPECT_EQ(list.GetAt(0)->GetSizes()[0], 20000.0);
  EXPECT_FALSE(Has(error, imported1));
}

TEST(ImportedPoreText, AFullListTakesNothingMoreAndSaysSo) {
  CImportedPoreDataSetList list;
  CStr error;
  std::string sets;
  // Exactly 25 sets fit without an error; the limit is only reported when another one is offered.
  for (int i = 0; i < 25; ++i) sets += "S" + std::to_string(i) + " (A, cm3/g, Incremental)\n20 1\n10 2\n";
  ASSERT_EQ(list.ImportText(sets, u"source", error), 25u);
  EXPECT_TRUE(error.IsEmpty());
  const std::string one = "One (A, cm3/g, Incremental)\n20 1\n10 2\n";
  // The list stays full from the import above, so one extra set and two extra sets both have to be
  // refused without changing it.
  for (const std::string& source : {one, one + one}) {
    EXPECT_EQ(list.ImportText(source, u"source", error), 0u);
    EXPECT_EQ(list.GetCount(), 25u);
    EXPECT_TRUE(Has(error, FormatId(3120, 25).ToUtf8())) << error.ToUtf8();
  }
}

TEST(ImportedPoreText, ALineLongerThan999BytesEndsTheImport) {
  CImportedPoreDataSetList list;
  CStr error;
  // The run of 1000 characters is one over the limit. The set before it is kept with its two
  // pairs, and the valid set after it is not reached, so the count is 1 and not 2.
  const std::string text = "L (A, cm3/g, Incremental)\n20 1\n10 2\n" + std::string(1000, 'x') +
                           "\nNext (A, cm3/g, Incremental)\n20 1\n10 2\n";
  EXPECT_EQ(list.ImportText(text, u"source", error), 1u);
  EXPECT_EQ(list.GetAt(0)->GetSizes().GetCount(), 2u);
}

// Pasting works on the clipboard, the window system and the message queue, which outlive a single
// test, so they are reset around each one.
class ImportedPorePasteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::win::System().Reset();
    ResetUserMessagesForTest();
  }
  void TearDown() override {
    platform::win::clipboard::Clear();
    ResetUserMessagesForTest();
    platform::win::System().Reset();
  }
  testsupport::InputScript steps;
};

TEST_F(ImportedPorePasteTest, CyclesOfAReportAskForAPrefix) {
  platform::win::clipboard::SetText(
      u"Intrusion for Cycle 1 (um, mL/g, Cumulative)\r\n100 0\r\n10 0.2\r\n1 0.3\r\n"
      u"Extrusion for Cycle 1 (um, mL/g, Cumulative)\r\n100 0.1\r\n10 0.2\r\n");
  platform::win::WindowSystem& s = platform::win::System();
  // The steps run while the prefix dialog is open: the first fills in the prefix, the second
  // confirms with Return. They must be installed before PasteFromClipboard, which opens the dialog
  // and finishes it within the call.
  steps.Then([&](platform::win::Hwnd dialog) {
    s.SetFocus(s.GetDlgItem(dialog, CPoreDataPrefixDialog::kPrefixId));
    s.TypeText(u"S12");
  });
  steps.Then([&] { s.PressKey(platform::win::VK_RETURN); });
  steps.Install();
  CImportedPoreDataSetList list;
  ASSERT_TRUE(list.PasteFromClipboard());
  ASSERT_EQ(list.GetCount(), 2u);
  // The one prefix entered is put before the name of each set, separated by " : ".
  EXPECT_EQ(list.GetAt(0)->GetName(), CStr(u"S12 : Intrusion for Cycle 1"));
  EXPECT_EQ(list.GetAt(1)->GetName(), CStr(u"S12 : Extrusion for Cycle 1"));
  // 100 um is 100 x 10000 = 1000000 in the stored unit.
  EXPECT_EQ(list.GetAt(0)->GetSizes()[0], 1000000.0);
  // The streamed text is evaluated only if the check fails, so the first message is not read from
  // an empty queue.
  EXPECT_TRUE(GetQueuedMessages().empty()) << GetQueuedMessages()[0].text.ToUtf8();
}

TEST_F(ImportedPorePasteTest, OtherNamesAskNothingAndFailuresAreShown) {
  CImportedPoreDataSetList list;
  // Nothing on the clipboard: text 3132, nothing imported.
  EXPECT_FALSE(list.PasteFromClipboard());
  ASSERT_EQ(GetQueuedMessages().size(), 1u);
  EXPECT_EQ(GetQueuedMessages()[0].text, CStr::CStrFromId(3132));
  // Empties the queue so that the later size checks count only messages from their own paste.
  ResetUserMessagesForTest();

  platform::win::clipboard::SetText(u"Plain (nm, cm3/g, Cumulative)\n100 0\n10 0.2\n");
  EXPECT_TRUE(list.PasteFromClipboard());  // no dialog runs: the script is empty
  EXPECT_EQ(list.GetAt(0)->GetName(), CStr(u"Plain"));
  EXPECT_TRUE(GetQueuedMessages().empty());

  platform::win::clipboard::SetText(u"Bad (mm, cm3/g, Cumulative)\n100 0\n10 0.2\n");
  EXPECT_FALSE(list.PasteFromClipboard());
  ASSERT_EQ(GetQueuedMessages().size(), 1u);
  // For a paste, text 3066 stands where a text import puts the name of its source.
  EXPECT_TRUE(Has(GetQueuedMessages()[0].text, FormatId(3113, CStr::CStrFromId(3066)).ToUtf8()));
  EXPECT_EQ(GetQueuedMessages()[0].severity, 2);
}

}  // namespace
