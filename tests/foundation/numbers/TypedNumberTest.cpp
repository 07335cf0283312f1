/*
 * Checks how typed numbers are written, read and clamped in the unit currently selected. A
 * STypedNumberDef carries units, a field format, a text format and limits; a TFormattedNumeric
 * ties one value to such a definition. Values and limits are kept in an internal unit, such as
 * mmHg, and are converted on the way to and from text. Range checks go by what is displayed, so
 * rounding decides whether a value snaps to a limit. Unit selections and number punctuation are
 * process-wide, which is why the fixture resets them before and after each test.
 */
#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/numbers/TypedNumber.h"
#include "platform/resources/Resources.h"
#include "platform/text/Locale.h"

namespace {

namespace loc = platform::locale;

// The limits and the default are internal values, whatever unit is selected: 0, 1000 and 760 for a
// pressure mean mmHg even while kPa is shown.
template <typename T>
STypedNumberDef<T> MakeDef(const CUnitList& units, SNumberFormat field, SNumberFormat text, T min, T max, T def) {
  STypedNumberDef<T> d(units, field, text);
  d.minimum = min;
  d.maximum = max;
  d.defaultValue = def;
  return d;
}

// Every test starts in the "C" number locale with pressures in mmHg and temperatures in kelvin, and
// leaves the process that way.
class TypedNumberTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    loc::SetNumberLocaleByName("C");
    // Zero removes the override, so the decimal point comes from the C run-time locale again.
    loc::OverrideRuntimeDecimalPoint(0);
    GetUnitSelection_GasPressure()->Select(34);
    GetUnitSelection_AbsTemp()->Select(54);
  }
  static void UseDecimalComma() {
    // The number punctuation and the run-time decimal point are separate settings, so both have to
    // switch to the comma. The grouping "\3" means groups of three digits.
    loc::SetNumberPunct({U',', U'.', "\3"});
    loc::OverrideRuntimeDecimalPoint(U',');
  }

  // Built before SetUp runs, which does no harm: a definition refers to its unit types, and the
  // selected unit is looked up at each conversion. Tests can therefore change the unit after this
  // point.
  STypedNumberDef<double> pressure =
      MakeDef<double>(GetUT_GasPressure(), SNumberFormat(6, 1), SNumberFormat(0, 2), 0.0, 1000.0, 760.0);
  STypedNumberDef<double> plain =
      MakeDef<double>(CUnitList(), SNumberFormat(6, 2), SNumberFormat(0, 2), -10.0, 50.0, 0.0);
};

// The limits are compared as they appear on screen. A user who types back the displayed maximum
// must get a valid value, even if the rounded text converts to slightly more than the limit.
TEST_F(TypedNumberTest, ValuesWithinTheDisplayedRangeSnapToTheExactLimits) {
  GetUnitSelection_GasPressure()->Select(32);  // kPa
  SNumberFormat f = MakeWidthNumberFormat(pressure, pressure.fieldFormat);
  EXPECT_EQ(f.width, 7);
  EXPECT_EQ(f.decimals, 2);
  // 1000 mmHg is 133.3224 kPa, which rounds to 133.32 and is padded to the width of 7.
  EXPECT_EQ(pressure.FormatNumberForField(1000).ToUtf8(), " 133.32");

  TFormattedNumeric<double> n(&pressure, 0);
  // The exact quotient is about 1000.00075, so a plain comparison with the maximum would reject
  // this input.
  EXPECT_GT(133.3225 / 0.1333224, 1000.0);
  EXPECT_EQ(n.SetFromText(u"133.3225"), 1000.0);  // shows as 133.32: snapped to the maximum

  double stored = n.SetFromText(u"133.33");  // shows above the rounded maximum: kept for the caller
  // About 1000.057 mmHg. The value is returned unclamped, so a caller has to ask for the range
  // check itself.
  EXPECT_NEAR(stored, 133.33 / 0.1333224, 1e-9);
  EXPECT_FALSE(n.IsInRangeAsDisplayed());
  EXPECT_FALSE(pressure.IsValueInUnitRange(stored));

  EXPECT_EQ(n.SetValue(-0.0001), 0.0);  // displays as 0.00
  EXPECT_EQ(n.SetValue(-0.06), -0.06);  // displays as -0.1
  // NaN has to be rejected explicitly by the result, since every ordered comparison with it is
  // false.
  EXPECT_FALSE(pressure.IsValueInUnitRange(std::nan("")));

  // A failed parse leaves the value.
  n.SetValue(500);
  EXPECT_EQ(n.SetFromText(u"12x"), 500.0);
}

// One mmHg is about 0.13 kPa or 0.0013 atm, so a smaller factor needs more decimals to keep the
// resolution. The text format goes from 2 decimals to 3 and 5. A text width of 0 means no padding
// and stays 0.
TEST_F(TypedNumberTest, FormatsAdaptTheirDecimalsToTheDisplayUnit) {
  struct Case {
    int32_t unitId;
    int fieldWidth, fieldDecimals, textDecimals;
    const char* text;  // 760 mmHg as text
  };
  const Case cases[] = {
      {34, 6, 1, 2, "760.00"},   // mmHg
      {32, 7, 2, 3, "101.325"},  // kPa
      {35, 7, 4, 5, "1.00000"},  // atm: decimals capped at width - 2 in the field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unitId);
    GetUnitSelection_GasPressure()->Select(c.unitId);
    SNumberFormat field = MakeWidthNumberFormat(pressure, pressure.fieldFormat);
    SNumberFormat text = MakeWidthNumberFormat(pressure, pressure.textFormat);
    EXPECT_EQ(field.width, c.fieldWidth);
    EXPECT_EQ(field.decimals, c.fieldDecimals);
    EXPECT_EQ(text.width, 0);
    EXPECT_EQ(text.decimals, c.textDecimals);
    EXPECT_EQ(TFormattedNumeric<double>(&pressure).FormatValue().ToUtf8(), c.text);
  }
  // No units: formats stay as they are.
  EXPECT_EQ(MakeWidthNumberFormat(plain, SNumberFormat(0, 2)).decimals, 2);
}

// A mantissa keeps its precision under any factor, so neither width nor decimals are adapted here,
// unlike with fixed notation.
TEST_F(TypedNumberTest, ScientificFormatsKeepTheirShapeInEveryUnit) {
  auto vac = MakeDef<double>(GetUT_GasPressure(), SNumberFormat(9, 2, SNumberFormat::kScientific),
                             SNumberFormat(0, 0, SNumberFormat::kScientific), 1e-7, 1000.0, 0.01);
  GetUnitSelection_GasPressure()->Select(32);
  SNumberFormat f = MakeWidthNumberFormat(vac, vac.fieldFormat);
  EXPECT_EQ(f.width, 9);
  EXPECT_EQ(f.decimals, 2);
  EXPECT_EQ(f.notation, SNumberFormat::kScientific);
  // 0.01 mmHg is 0.001333224 kPa; the eight characters are padded to 9.
  EXPECT_EQ(vac.FormatNumberForField(0.01).ToUtf8(), " 1.33e-03");
  EXPECT_EQ(vac.FormatDoubleText(0.01).ToUtf8(), "1e-03");
  double v = 0;
  int stop = 0;
  EXPECT_TRUE(vac.ParseUnitText(u"1.33e-03", stop, v));
  // Reading the rounded text gives about 0.009976 mmHg rather than 0.01, so the expected value is
  // computed from the text.
  EXPECT_NEAR(v, 1.33e-3 / 0.1333224, 1e-15);
}

// An automatic format is resolved for one value into a fixed or a scientific one. The bounds apply
// to the absolute value and belong to the scientific side, while zero stays fixed although it lies
// below the lower bound.
TEST_F(TypedNumberTest, AutomaticNotationChoosesByMagnitude) {
  // Width 8 with 3 decimals in fixed notation; scientific from 1e5 upwards and from 1e-4
  // downwards, then with 2 decimals.
  const SNumberFormat automatic(8, 3, SNumberFormat::kAutomatic, 1e5, 1e-4, 2);
  struct Case {
    double value;
    int32_t notation, decimals;
  };
  const Case cases[] = {
      {0, SNumberFormat::kFixed, 3},
      {5, SNumberFormat::kFixed, 3},
      {-5, SNumberFormat::kFixed, 3},
      {1e5, SNumberFormat::kScientific, 2},
      {1e-4, SNumberFormat::kScientific, 2},
      {-2e-5, SNumberFormat::kScientific, 2},
      {std::nan(""), SNumberFormat::kScientific, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SNumberFormat f = MakeRangeNumberFormat(automatic, c.value);
    EXPECT_EQ(f.width, 8);
    EXPECT_EQ(f.notation, c.notation);
    EXPECT_EQ(f.decimals, c.decimals);
    // The resolved format no longer carries the bounds or the alternate decimals.
    EXPECT_EQ(f.upperBound, 0);
    EXPECT_EQ(f.alternateDecimals, 0);
  }
  // A format that is not automatic keeps its notation however large the value is.
  EXPECT_EQ(MakeRangeNumberFormat(SNumberFormat(6, 1), 1e9).notation, SNumberFormat::kFixed);
}

// The extra column for a minus sign depends on the sign of the internal value, not on that of the
// displayed one. Here -1.5 takes 7 columns in a field of 6.
TEST_F(TypedNumberTest, OnlyNegativeInternalValuesWidenTheField) {
  EXPECT_EQ(plain.FormatNumberForField(1.5).ToUtf8(), "  1.50");
  EXPECT_EQ(plain.FormatNumberForField(-1.5).ToUtf8(), "  -1.50");

  auto kelvin = MakeDef<double>(GetUT_AbsTemp(), SNumberFormat(7, 2), SNumberFormat(0, 2), 0.0, 1000.0, 0.0);
  GetUnitSelection_AbsTemp()->Select(53);  // degrees Celsius
  // 77.35 K is positive internally, so the field stays at 7 columns although the text has a minus
  // sign. Widening would put a blank in front.
  EXPECT_EQ(kelvin.FormatNumberForField(77.35).ToUtf8(), "-195.80");
}

TEST_F(TypedNumberTest, ParsesInTheCLocale) {
  EXPECT_TRUE(loc::SetNumberLocaleByName("C"));
  struct Case {
    const char16_t* text;
    bool ok;
    double value;
    // Counts characters after thousands separators are removed: "1,000.5" is read as "1000.5" and
    // stops at 6. On failure it marks the first character that could not be read.
    int stop;
  };
  // Leading blanks are accepted and trailing ones are not. Empty text counts as zero. Separators
  // are dropped wherever they stand, so "1,5" reads as 15.
  const Case cases[] = {
      {u"1,000.5", true, 1000.5, 6},  // the thousands separator is removed first
      {u"", true, 0, 0},
      {u"  -2.25", true, -2.25, 7},
      {u"12 ", false, 0, 2},
      {u"1.5x", false, 0, 3},
      {u"abc", false, 0, 0},
      {u"1,5", true, 15, 2},
      {u"3\u00B75", false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.text).ToUtf8());
    double v = -1;
    int stop = -1;
    EXPECT_EQ(plain.ParseUnitText(c.text, stop, v), c.ok);
    EXPECT_EQ(stop, c.stop);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
  // The "C" punctuation has an empty grouping, so a separator is accepted on input but not
  // written.
  EXPECT_EQ(TFormattedNumeric<double>(&plain, 1234.5).FormatValue().ToUtf8(), "1234.50");
}

TEST_F(TypedNumberTest, FormatsAndParsesWithADecimalComma) {
  UseDecimalComma();
  auto big = MakeDef<double>(CUnitList(), SNumberFormat(9, 1), SNumberFormat(0, 2), 0.0, 1e6, 0.0);
  EXPECT_EQ(big.FormatNumberForField(1234.5).ToUtf8(), "  1.234,5");
  // The value exceeds the maximum of 1e6 and is still written in full, since formatting does not
  // clamp.
  EXPECT_EQ(big.FormatDoubleText(1234567.891).ToUtf8(), "1.234.567,89");

  struct Case {
    const char16_t* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {u"1.234,5", true, 1234.5},   {u"1234,5", true, 1234.5},
      {u"  1.234,5", true, 1234.5}, {u"1234.5", true, 12345},  // '.' is the thousands separator here
      {u"12,5,0", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.text).ToUtf8());
    double v = -1;
    int stop = 0;
    EXPECT_EQ(big.ParseUnitText(c.text, stop, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }

  // Clamping as displayed works through the same texts.
  GetUnitSelection_GasPressure()->Select(32);
  EXPECT_EQ(pressure.FormatNumberForField(1000).ToUtf8(), " 133,32");
  TFormattedNumeric<double> n(&pressure, 0);
  EXPECT_EQ(n.SetFromText(u"133,3225"), 1000.0);
  EXPECT_GT(n.SetFromText(u"133,33"), 1000.0);
}

// Starts from the decimal comma so that the fallback is seen to replace the earlier punctuation,
// not just to leave "C" in place.
TEST_F(TypedNumberTest, AnUnknownLocaleFallsBackToC) {
  UseDecimalComma();
  EXPECT_FALSE(loc::SetNumberLocaleByName("xx_NOWHERE.UTF-8"));
  loc::NumberPunct p = loc::GetNumberPunct();
  EXPECT_EQ(p.decimalPoint, U'.');
  EXPECT_EQ(p.thousandsSep, U',');
  EXPECT_EQ(p.grouping, "");
  EXPECT_FALSE(loc::SetRuntimeLocale("xx_NOWHERE.UTF-8"));
  EXPECT_TRUE(loc::SetRuntimeLocale("C"));
  // The comma set by UseDecimalComma has to be dropped first, or the last check would see the
  // override.
  loc::OverrideRuntimeDecimalPoint(0);
  EXPECT_EQ(loc::RuntimeDecimalPoint(), U'.');  // from the C run-time locale
}

// Numbers written one after another each read as if written alone: neither the sign or width of the one before
// nor the number locale it was written in stays.
TEST_F(TypedNumberTest, EachNumberIsWrittenAsIfAlone) {
  EXPECT_EQ(plain.FormatDoubleText(1.5).ToUtf8(), "1.50");
  // A long negative number between two identical ones would reveal a sign, width or precision
  // carried over to the next call.
  EXPECT_EQ(plain.FormatDoubleText(-2e5).ToUtf8(), "-200000.00");
  EXPECT_EQ(plain.FormatDoubleText(1.5).ToUtf8(), "1.50");
  UseDecimalComma();
  EXPECT_EQ(plain.FormatDoubleText(1.5).ToUtf8(), "1,50");
  Reset();
  EXPECT_EQ(plain.FormatDoubleText(1.5).ToUtf8(), "1.50");
}

TEST_F(TypedNumberTest, GroupingAppearsInTextAndIsReadBack) {
  loc::SetNumberPunct({U'.', U',', "\3"});
  auto big = MakeDef<double>(CUnitList(), SNumberFormat(9, 1), SNumberFormat(0, 1), 0.0, 1000.0, 0.0);
  EXPECT_EQ(big.FormatNumberForField(1000).ToUtf8(), "  1,000.0");
  TFormattedNumeric<double> n(&big, 0);
  // 1000.04 is above the maximum but shows as 1,000.0, the same text as the limit, so it becomes
  // exactly 1000.
  EXPECT_EQ(n.SetFromText(u"1,000.04"), 1000.0);
  EXPECT_TRUE(n.IsInRangeAsDisplayed());
}

// Parsing checks only what the type can hold, not the limits of the definition: 65535 is read for
// count although its maximum is 10000. Fractions fail instead of being cut off, and a negative
// text fails for unsigned types instead of wrapping.
TEST_F(TypedNumberTest, IntegerNumbersParseWholeNumbersThatFitTheirType) {
  auto count = MakeDef<unsigned short>(CUnitList(), SNumberFormat(5, 0), SNumberFormat(0, 0), 0, 10000, 10);
  auto ratio = MakeDef<short>(CUnitList(), SNumberFormat(3, 0), SNumberFormat(0, 0), 1, 999, 1);
  auto wide = MakeDef<unsigned int>(CUnitList(), SNumberFormat(10, 0), SNumberFormat(0, 0), 0u, 100u, 0u);

  struct Case {
    const char16_t* text;
    bool ushortOk, shortOk, uintOk;
  };
  const Case cases[] = {
      {u"12", true, true, true},
      {u"", true, true, true},
      {u"70000", false, false, true},
      {u"65535", true, false, true},
      {u"-1", false, true, false},
      {u"-32768", false, true, false},
      {u"32768", true, false, true},
      {u"4294967295", false, false, true},
      {u"4294967296", false, false, false},
      {u"1.5", false, false, false},
      {u"12 ", false, false, false},
      {u"1,000", true, true, true},
      {u"99999999999999999999", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.text).ToUtf8());
    int stop = 0;
    unsigned short us = 0;
    short s = 0;
    unsigned int ui = 0;
    EXPECT_EQ(count.ParseUnitText(c.text, stop, us), c.ushortOk);
    EXPECT_EQ(ratio.ParseUnitText(c.text, stop, s), c.shortOk);
    EXPECT_EQ(wide.ParseUnitText(c.text, stop, ui), c.uintOk);
  }

  // Without a given value the number starts at the definition's default, here 1.
  TFormattedNumeric<short> r(&ratio);
  EXPECT_EQ(r.GetValue(), 1);
  EXPECT_EQ(r.SetFromText(u"1000"), 1000);  // parses, but out of range: kept unclamped
  EXPECT_FALSE(r.IsInRangeAsDisplayed());
  // The failed parse keeps the previous value, even though that value is itself out of range.
  EXPECT_EQ(r.SetFromText(u"7.5"), 1000);
  EXPECT_EQ(r.SetFromText(u"42"), 42);
  EXPECT_EQ(r.FormatForField().ToUtf8(), " 42");
  // Despite its name, the call moves a value to a limit only if both display alike; 0 and 1 do
  // not, so 0 is kept.
  EXPECT_EQ(r.SetValueClamped(0), 0);  // displays below the minimum
}

TEST_F(TypedNumberTest, TextsWithUnitsAndStreams) {
  TFormattedNumeric<double> n(&plain, 1.5);
  EXPECT_EQ(n.FormatWithUnit(0).ToUtf8(), "1.50 ");  // the blank stays even without a label
  platform::resources::SetString(999901, u"per run");
  EXPECT_EQ(n.FormatWithUnit(999901).ToUtf8(), "1.50 per run");
  // String resources are not part of the fixture's reset, so the test removes its own.
  platform::resources::RemoveString(999901);

  std::wostringstream s;
  s << n << L'|';
  InsertFormattedNumeric(s, n);
  EXPECT_EQ(s.str(), L"1.50|1.50");
}

// Equality is decided at the 2 decimals of the text format: 1.004 shows as 1.00 like the stored
// value, 1.006 shows as 1.01.
TEST_F(TypedNumberTest, DisplaysSameComparesTheTexts) {
  TFormattedNumeric<double> n(&plain, 1.0);
  EXPECT_TRUE(n.DisplaysSame(1.004));
  EXPECT_FALSE(n.DisplaysSame(1.006));
  EXPECT_TRUE(n.DisplaysDifferently(1.006));

  GetUnitSelection_GasPressure()->Select(32);
  TFormattedNumeric<double> p(&pressure, 760);
  EXPECT_EQ(p.SetValueClamped(133.3225), 1000.0);  // a display value, snapped as displayed
  // The exact limit would display as 133.3224 kPa; the result is rounded to the 2 decimals of the
  // field format, not the 3 of the text format.
  EXPECT_NEAR(p.GetRoundedDisplayValue(), 133.32, 1e-12);
}

// One definition exists per decimal count, and its address identifies it. Numbers made without a
// definition use the one for 0 decimals.
TEST_F(TypedNumberTest, PlainNumberDefinitionsAreSharedPerDecimalCount) {
  const STypedNumberDef<double>& three = GetPlainNumberDef(3);
  EXPECT_EQ(&three, &GetPlainNumberDef(3));
  EXPECT_NE(&three, &GetPlainNumberDef(1));
  EXPECT_EQ(GetPlainNumberDef(1).textFormat.decimals, 1);
  EXPECT_EQ(three.fieldFormat.width, 0);
  EXPECT_TRUE(three.units.IsSameAs(CUnitList()));
  // The lower limit is the negated maximum because numeric_limits<double>::min() is the smallest
  // positive normal value.
  EXPECT_EQ(three.minimum, -std::numeric_limits<double>::max());
  EXPECT_EQ(three.maximum, std::numeric_limits<double>::max());
  EXPECT_EQ(TFormattedNumeric<double>(&three, -2.5).FormatValue().ToUtf8(), "-2.500");

  TFormattedNumeric<double> d;
  EXPECT_EQ(&d.GetDefinition(), &GetPlainNumberDef(0));
  EXPECT_EQ(d.SetValue(-1e300), -1e300);
}

}  // namespace
