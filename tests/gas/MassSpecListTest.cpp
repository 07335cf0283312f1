/*
 * Checks mass-spectrum entries, the list that keeps them, its binary form and the reader of text
 * definitions. Entry builds records directly, while Line and Intensities produce the two text
 * lines that make up one definition. Names reduces a list to its entry names, so the order can be
 * compared at a glance. Order matters throughout, because the list puts new entries first and
 * appends only on request.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "gas/massspec/MassSpecList.h"
#include "gas/massspec/MassSpecTable.h"
#include "GasFixtures.h"

namespace {

// Fills the leading slots only; the others keep the defaults of a new entry.
SMassSpecTableEntry Entry(const char* name, std::vector<double> intensities, std::vector<double> masses) {
  SMassSpecTableEntry entry;
  entry.name = CStr::FromUtf8(name);
  for (uint32_t i = 0; i < intensities.size(); ++i) entry.intensities[i] = intensities[i];
  for (uint32_t i = 0; i < masses.size(); ++i) entry.masses[i] = masses[i];
  return entry;
}

// A name followed by ten masses separated by tabs, of which only the first is not zero.
std::string Line(const std::string& name, double first) {
  std::string line = name;
  for (int k = 0; k < 10; ++k) line += "\t" + std::to_string(k == 0 ? first : 0.0);
  return line + "\n";
}

// The count is a parameter so that a line can be made too short. It ends in CR LF while Line ends
// in LF, so the reader has to accept both.
std::string Intensities(int count) {
  std::string line;
  for (int k = 0; k < count; ++k) line += (k ? "\t" : "") + std::string(k == 0 ? "100" : "0");
  return line + "\r\n";
}

std::vector<std::string> Names(const CMassSpecList& list) {
  std::vector<std::string> names;
  for (const SMassSpecTableEntry& entry : list) names.push_back(entry.name.ToUtf8());
  return names;
}

}  // namespace

TEST(MassSpecListTest, EntriesSortValidateAndMeasure) {
  SMassSpecTableEntry e = Entry("N2", {5, 100, 5}, {14, 28, 29});
  // Masses move together with their intensities. The two peaks of 5 keep their order, 14 before
  // 29.
  e.SortByIntensity();
  EXPECT_EQ(e.intensities[0], 100);
  EXPECT_EQ(e.masses[1], 14);
  EXPECT_EQ(e.masses[2], 29);
  SMassSpecTableEntry r = Entry("N2", {100, 5, 1}, {28, 14, 29});
  // The intensity is divided by the sum of all peaks, 100 + 5 + 1. Masses match within a small
  // tolerance, which 5e-7 still meets.
  EXPECT_DOUBLE_EQ(r.RelativeIntensity(28), 100.0 / 106);
  EXPECT_DOUBLE_EQ(r.RelativeIntensity(28 + 5e-7), 100.0 / 106);
  EXPECT_EQ(r.RelativeIntensity(30), 0.0);
  // An intensity needs a mass above zero, but an empty slot with both at zero is allowed. A name
  // is required.
  EXPECT_FALSE(Entry("X", {1}, {0}).IsValid());
  EXPECT_TRUE(Entry("X", {0}, {0}).IsValid());
  EXPECT_FALSE(Entry("", {0}, {0}).IsValid());
}

TEST(MassSpecListTest, ListOperations) {
  CMassSpecList list;
  EXPECT_TRUE(list.AddOrReplace(Entry("A", {1}, {1})));
  EXPECT_TRUE(list.AddOrReplace(Entry("B", {1}, {2})));
  EXPECT_TRUE(list.AddOrReplace(Entry("B", {1}, {3})));
  // New entries go to the front, and the second B replaces the first, as its mass of 3 shows.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(list.GetAt(0).masses[0], 3);
  // An index outside the list answers the empty entry, on both sides of the range.
  EXPECT_FALSE(list.GetAt(-1).Differs(GetEmptyMassSpecEntry()));
  EXPECT_FALSE(list.GetAt(2).Differs(GetEmptyMassSpecEntry()));
  EXPECT_TRUE(list.Remove(CStr::FromUtf8("A")));
  EXPECT_TRUE(list.Append(Entry("C", {1}, {4})));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "C"}));
  // An entry with an intensity but no mass is refused.
  EXPECT_FALSE(list.Append(Entry("D", {1}, {0})));
}

TEST(MassSpecListTest, StoredFormDropsInvalidEntriesAndNegativeCounts) {
  CMassSpecList list;
  std::istringstream in(gastest::Fixture("massspec"));
  ASSERT_TRUE(list.Read(in));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"N2"}));
  std::ostringstream out;
  ASSERT_TRUE(list.Write(out));
  CMassSpecList back;
  std::istringstream again(out.str());
  ASSERT_TRUE(back.Read(again));
  EXPECT_TRUE(back == list);
  std::istringstream many(gastest::Fixture("massspec-40000"));
  ASSERT_TRUE(back.Read(many));
  // The read succeeds but leaves the list empty; the entry it held before is gone.
  EXPECT_EQ(back.GetCount(), 0u);
}

TEST(MassSpecListTest, DefinitionsFile) {
  struct SCase {
    std::string text;
    std::vector<std::string> names;
  };
  // A repeated name replaces the entry read just before it, but A, B, A keeps both A entries.
  // Reading stops at a pair that does not parse, such as nine intensities or a blank line, and
  // keeps what came earlier. A comment between the two lines of a pair loses that entry.
  const SCase cases[] = {
      {Line("A", 1) + Intensities(10) + Line("B", 2) + Intensities(10) + Line("C", 3) + Intensities(10),
       {"C", "B", "A"}},
      {Line("A", 1) + Intensities(10) + Line("A", 2) + Intensities(10), {"A"}},
      {Line("A", 1) + Intensities(10) + Line("B", 2) + Intensities(10) + Line("A", 3) + Intensities(10),
       {"A", "B", "A"}},
      {Line("A", 1) + Intensities(10) + Line("B", 2) + Intensities(9) + Line("C", 3) + Intensities(10), {"A"}},
      {"# comment\n" + Line("A", 1) + "# comment\n" + Intensities(10), {}},
      {Line("A", 1) + Intensities(10) + "\n" + Line("B", 2) + Intensities(10), {"A"}},
      {"\t\t" + Line("A", 1) + Intensities(10), {"A"}},
      {Line(std::string("AB\0C", 4), 1) + Intensities(10), {"AB"}},  // a name ends at a NUL
      {Line(std::string("\0C", 2), 1) + Intensities(10), {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    CMassSpecList list;
    std::istringstream in(c.text);
    ReadMassSpecDefinitions(in, list);
    EXPECT_EQ(Names(list), c.names);
  }
  CMassSpecList list;
  std::istringstream in(Line("A", 1) + Intensities(10) + Line("B", 2) + Intensities(10));
  ReadMassSpecDefinitions(in, list);
  // B was read last and stands first, so index 1 is A. Its masses come from the name line and its
  // intensities from the line below it.
  EXPECT_EQ(list.GetAt(1).masses[0], 1.0);
  EXPECT_EQ(list.GetAt(1).intensities[0], 100.0);
}
