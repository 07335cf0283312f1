/*
 * Exercises the thickness equations through their binary records, their display texts and the
 * edits of a point table. Expected records are built byte by byte with SBytes, while Written() and
 * ReadInto() carry an equation to and from a string stream. Records of older versions and a
 * truncated one are read as well, to fix what is kept, defaulted or refused. The remaining tests
 * look at formula texts, option table rows and index handling.
 */
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/Equation.h"
#include "calc/UserDefinedEquation.h"
#include "foundation/numbers/UnitSelection.h"

namespace {

// Little-endian bytes by the record layouts.
struct SBytes {
  // Grows with each call. The calls return the object itself, so a record can be written as one
  // chain and its bytes taken at the end.
  std::string s;
  SBytes& U8(uint8_t v) { return Raw(&v, 1); }
  SBytes& U16(uint16_t v) { return Raw(&v, 2); }
  SBytes& F64(double v) { return Raw(&v, 8); }
  SBytes& U32(uint32_t v) { return Raw(&v, 4); }
  // A text's binary form: 0xE0, version 1, the byte count with the terminator (0 when empty), UTF-16LE.
  SBytes& Text(std::u16string_view text) {
    // "Halsey" has 6 units, so its count is 2 · 6 + 2 = 14 bytes. An empty text stops after the
    // zero count and has no terminator.
    U8(0xE0).U16(1).U32(text.empty() ? 0 : static_cast<uint32_t>(2 * text.size() + 2));
    for (char16_t unit : text) U16(unit);
    return text.empty() ? *this : U16(0);
  }
  // A point takes 18 bytes, a 16-bit 2 and two doubles. The truncation test relies on this size.
  SBytes& Point(double x, double y) { return U16(2).F64(x).F64(y); }
  SBytes& Raw(const void* p, size_t n) {
    s.append(static_cast<const char*>(p), n);
    return *this;
  }
};

// A failed write is reported but does not stop the test, and the bytes written so far are still
// returned.
std::string Written(Equation& e) {
  std::ostringstream out;
  EXPECT_TRUE(e.Write(out));
  return out.str();
}

bool ReadInto(Equation& e, const std::string& bytes) {
  std::istringstream in(bytes);
  return e.Read(in);
}

// The five formula classes store three constants, a kind and a name. The table stores a point
// count, its points and a name, without a kind.
TEST(EquationTest, VersionFourRecordsOfAllSixClassesByteForByte) {
  HalseyEquation halsey;
  HarkinsEquation harkins;
  CCarbonEquation carbon;
  BroekhoffDeBoerEquation broekhoff;
  KrukJaroniecSayariEquation kjs;
  UserDefinedEquation user;
  user.SetName(u"Silica");
  user.AddPoint(0.1, 3.5);
  user.AddPoint(0.5, 6.25);
  const struct {
    Equation* equation;
    std::string bytes;
  } cases[] = {
      {&halsey, SBytes().U8(4).F64(-5.0).F64(3.54).F64(0.333).U16(0).Text(u"Halsey").s},
      {&harkins, SBytes().U8(4).F64(13.99).F64(0.034).F64(0.5).U16(1).Text(u"Harkins and Jura").s},
      {&carbon, SBytes().U8(4).F64(0.88).F64(6.45).F64(2.98).U16(2).Text(u"Carbon Black STSA").s},
      {&broekhoff, SBytes().U8(4).F64(-16.11).F64(0.1682).F64(-0.1137).U16(3).Text(u"Broekhoff-de Boer").s},
      {&kjs, SBytes().U8(4).F64(60.65).F64(0.03071).F64(0.3968).U16(5).Text(u"Kruk-Jaroniec-Sayari").s},
      {&user, SBytes().U8(4).U16(2).Point(0.1, 3.5).Point(0.5, 6.25).Text(u"Silica").s},
  };
  for (const auto& c : cases) {
    const std::string name = c.equation->GetName().ToUtf8();
    EXPECT_EQ(Written(*c.equation), c.bytes) << name;
    EXPECT_TRUE(ReadInto(*c.equation, c.bytes)) << name;
    // Writing again after the read shows that the read took in every field. For the table it also
    // shows that reading replaces the points, since appending would double the count.
    EXPECT_EQ(Written(*c.equation), c.bytes) << name << ": round trip";
  }
  // An empty name is written as the empty text.
  UserDefinedEquation unnamed;
  EXPECT_EQ(Written(unnamed), SBytes().U8(4).U16(0).Text(u"").s);
}

TEST(EquationTest, OlderVersionsRead) {
  HalseyEquation v1;
  // Version 1 ends after the constants, so the name comes from the default text.
  ASSERT_TRUE(ReadInto(v1, SBytes().U8(1).F64(-4).F64(3).F64(0.3).s));
  EXPECT_EQ(v1.GetConstant(CThicknessFunction::kFieldA), -4);
  EXPECT_EQ(v1.GetType(), CThicknessFunction::kHalsey);
  EXPECT_EQ(v1.GetName(), CStr::CStrFromId(5041));

  HarkinsEquation otherKind;
  // Kind 3 is in the record, yet the object stays a Harkins equation, while the stored name is
  // taken over.
  ASSERT_TRUE(ReadInto(otherKind, SBytes().U8(2).F64(14).F64(0.03).F64(0.5).U16(3).Text(u"Mine").s));
  EXPECT_EQ(otherKind.GetType(), CThicknessFunction::kHarkinsJura) << "the class keeps its own rule";
  EXPECT_EQ(otherKind.GetName(), CStr(u"Mine"));

  UserDefinedEquation v2;
  // A version 2 table has no name after its points and gets the default one.
  ASSERT_TRUE(ReadInto(v2, SBytes().U8(2).U16(1).Point(0.2, 4).s));
  EXPECT_EQ(v2.GetName(), CStr::CStrFromId(5049));
  UserDefinedEquation v3;
  // Version 3 tables hold the name in 40 narrow bytes padded with zeros, unlike the counted text
  // of version 4.
  std::string narrow(40, '\0');
  std::memcpy(narrow.data(), "Alumina", 7);
  ASSERT_TRUE(ReadInto(v3, SBytes().U8(3).U16(2).Point(0.2, 4).Point(0.4, 5).Raw(narrow.data(), 40).s));
  EXPECT_EQ(v3.GetName(), CStr(u"Alumina"));
  // 0.3 lies half way between the points at 0.2 and 0.4, so linear interpolation gives (4 + 5) / 2
  // = 4.5.
  EXPECT_NEAR(v3.Thickness(0.3), 4.5, 1e-12);

  // Version 5 is above the newest known one and is refused even though the rest has the version 4
  // layout.
  HalseyEquation refused;
  EXPECT_FALSE(ReadInto(refused, SBytes().U8(5).F64(1).F64(2).F64(3).U16(0).Text(u"x").s));
}

TEST(EquationTest, RecordCutInsideItsPointsKeepsThem) {
  // No version byte here: ReadRecord starts after it and relies on the version set beforehand.
  const std::string whole = SBytes().U16(3).Point(0.1, 3).Point(0.2, 4).Point(0.3, 5).Text(u"n").s;
  UserDefinedEquation user;
  user.SetStoredVersion(4);
  // The 45 bytes are the count, two whole points of 18 bytes and 7 bytes of the third. The read
  // fails, but the two whole points stay in the table.
  std::istringstream in(whole.substr(0, 2 + 18 * 2 + 7));
  EXPECT_FALSE(user.ReadRecord(in));
  EXPECT_EQ(user.GetTablePressures(), (CDoubleArray{0.1, 0.2}));
}

TEST(EquationTest, Texts) {
  const CStr u = GetUT_RelativePressure().GetLabel();
  const auto expect = [&](const Equation& e, std::u16string text) {
    // Puts the current pressure label in place of each U. The loop ends only when no U is left, so
    // the label must not contain a capital U itself.
    for (size_t at; (at = text.find(u"U")) != std::u16string::npos;) text.replace(at, 1, u.View());
    EXPECT_EQ(e.GetText(), CStr(text.c_str()));
    std::wostringstream out;
    out << e;
    EXPECT_EQ(out.str().size(), e.GetText().GetLength()) << "no terminating NUL";
  };
  expect(HalseyEquation(), u"t = 3.54 [ -5 / ln(U) ] ^ 0.333");
  expect(HarkinsEquation(), u"t = [ 13.99 / ( 0.034 - log(U) ) ] ^ 0.5");
  expect(CCarbonEquation(), u"t = 2.98 + 6.45 (U) + 0.88 (U)²");
  expect(BroekhoffDeBoerEquation(), u"log(U) = -16.11 / t² + 0.1682 exp{ -0.1137 t }");
  expect(KrukJaroniecSayariEquation(), u"t = [ 60.65 / ( 0.03071 - log(U) ) ] ^ 0.3968");
  UserDefinedEquation user;
  user.SetName(u"Silica");
  EXPECT_EQ(user.GetText(), CStr::CStrFromId(5051) + CStr(u"Silica"));
}

TEST(EquationTest, OptionTableRows) {
  CReportOptionsTable table(nullptr, SUnitAwareText(u"t"), 75, 775);
  CCarbonEquation().AddToOptionsTable(table);
  // Three constants give four rows, the first row standing before them. The point table below is
  // alike, so index 3 holds the third point.
  ASSERT_EQ(table.GetLabelData()->GetCount(), 4u);
  EXPECT_EQ(table.GetLabelData()->GetTexts()[1].templateText, CStr::CStrFromId(6406)) << "c first";
  UserDefinedEquation user;
  for (double p : {0.1, 0.2, 0.3}) user.AddPoint(p, 10 * p);
  CReportOptionsTable points(nullptr, SUnitAwareText(u"t"), 75, 775);
  user.AddToOptionsTable(points);
  ASSERT_EQ(points.GetLabelData()->GetCount(), 4u);
  EXPECT_EQ(points.GetLabelData()->GetTexts()[3].templateText.Left(3), CStr(u"3: "));
}

TEST(EquationTest, TableEditsAndDefaults) {
  UserDefinedEquation user;
  user.AddPoint(0.1, 3);
  user.AddPoint(0.5, 6);
  // The index names the position the new point takes, so 0.3 lands between 0.1 and 0.5.
  user.InsertPoint(0.3, 4, 1);
  user.InsertPoint(0.9, 9, 3);  // n equal to the count: nothing
  user.RemovePoint(7);
  // The value comes first and the index second: this turns the 4 at index 1 into 5. Index 7 above
  // and index −1 below change nothing.
  user.SetThickness(5, 1);
  user.SetPressure(0.35, -1);
  EXPECT_EQ(user.GetTablePressures(), (CDoubleArray{0.1, 0.3, 0.5}));
  EXPECT_EQ(user.GetTableThicknesses(), (CDoubleArray{3, 5, 6}));
  CHVPointList points;
  user.GetPointTable(points);
  EXPECT_EQ(points.GetAt(1), CHVPoint(0.3, 5));
  user.SetDefaults();
  EXPECT_EQ(user.GetTablePressures().GetCount(), 4u) << "(0, 0) is appended, the table kept";
  EXPECT_EQ(user.GetName(), CStr::CStrFromId(5049));
  user.ClearPoints();
  EXPECT_FALSE(user.IsUsable());
  EXPECT_EQ(user.Thickness(0.3), CThicknessFunction::kFailed) << "an emptied table keeps no old points";

  // An unknown stored kind, here 7, still counts as a successful read but leaves the caller's
  // value as it was.
  int32_t kind = 2;
  std::istringstream seven(SBytes().U16(7).s);
  EXPECT_TRUE(ReadThicknessType(seven, kind));
  EXPECT_EQ(kind, 2);
  std::ostringstream out;
  WriteThicknessType(out, 5);
  std::istringstream five(out.str());
  ReadThicknessType(five, kind);
  EXPECT_EQ(kind, 5);
}

}  // namespace
