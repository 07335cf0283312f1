/*
 * Checks how a units context turns a text template and its values into the final string. Numbered
 * placeholders draw on the values added to the text, and named ones on the selections and unit
 * lists registered with the context. Labels and numbers follow the unit selected when Format is
 * called, so the tests format the same text again after a switch.
 */
#include <gtest/gtest.h>

#include "foundation/numbers/TypedNumberDefs.h"
#include "platform/resources/Resources.h"
#include "reports/render/PressureUnitsTest.h"
#include "reports/render/text/UnitsContext.h"

namespace {

class UnitsContextTest : public CPressureUnitsTest {
 protected:
  // The default context knows none of the names used below, so it suits texts with numbered
  // placeholders.
  static CStr Render(const SUnitAwareText& text) { return CUnitsContext::GetDefault()->Format(text); }
};

TEST_F(UnitsContextTest, ValuePlaceholdersFollowTheUsersUnit) {
  // Values are numbered from 0 in the order they are added, and one value can serve several
  // placeholders, here its number and its unit label.
  SUnitAwareText text(u"{%0-v%} ± {%1-v%} {%0-u%}");
  text.AddValue(DPressureAbs(760)).AddValue(DPressureAbs(1));
  EXPECT_EQ(Render(text), CStr(u"760.000000 ± 1.000000 mmHg"));
  GetUnitSelection_GasPressure()->Select(33);
  EXPECT_EQ(Render(text), CStr(u"1013.250240 ± 1.333224 mbar"));
}

TEST_F(UnitsContextTest, WholePlaceholderAddsBlankAndLabel) {
  SUnitAwareText withUnit(u"p = {%0%}");
  withUnit.AddValue(DPressureAbs(2));
  EXPECT_EQ(Render(withUnit), CStr(u"p = 2.000000 mmHg"));
  SUnitAwareText plain(u"{%0%}");
  plain.AddValue(TFormattedNumeric<double>(&GetPlainNumberDef(1), 2.25));
  EXPECT_EQ(Render(plain), CStr(u"2.2 ")) << "an empty label leaves the blank";
}

TEST_F(UnitsContextTest, PlaceholderIndexIsMatchedWhole) {
  // Value 10 is 110 and value 1 is 11. Matching only the start of an index would take {%10-v%} for
  // value 1.
  SUnitAwareText text(u"{%10-v%}|{%1-v%}|{%10%}");
  for (int i = 0; i <= 10; ++i) text.AddValue(TFormattedNumeric<double>(&GetPlainNumberDef(0), i * 11.0));
  EXPECT_EQ(Render(text), CStr(u"110|11|110 "));
}

TEST_F(UnitsContextTest, UnknownPlaceholdersStay) {
  // What cannot be resolved stays as typed. In "{%{%0-v%}" the inner placeholder is still found
  // and replaced, leaving the outer "{%" in front of the 7.
  SUnitAwareText text(u"{%2%} {%US:none%} {%UT:none%} {%x%} {%0-w%} {%{%0-v%} {%0");
  text.AddValue(TFormattedNumeric<double>(&GetPlainNumberDef(0), 7));
  EXPECT_EQ(Render(text), CStr(u"{%2%} {%US:none%} {%UT:none%} {%x%} {%0-w%} {%7 {%0"));
  EXPECT_EQ(Render(SUnitAwareText(u"plain text")), CStr(u"plain text"));
}

TEST_F(UnitsContextTest, NamedSelectionsAndUnitListsOfAContext) {
  // US looks up a selection and UT a unit list. Both give the label of the chosen unit, and the
  // names are known to this context alone.
  auto context =
      CUnitsContext::Create(u"report", {{u"p", GetUnitSelection_GasPressure()}}, {{u"q", GetUT_GasPressure()}});
  EXPECT_EQ(context->Format(SUnitAwareText(u"[{%US:p%}] [{%UT:q%}]")), CStr(u"[mmHg] [mmHg]"));
  GetUnitSelection_GasPressure()->Select(33);
  EXPECT_EQ(context->Format(SUnitAwareText(u"[{%US:p%}] [{%UT:q%}]")), CStr(u"[mbar] [mbar]"));
  EXPECT_EQ(CUnitsContext::GetDefault()->Format(SUnitAwareText(u"{%US:p%}")), CStr(u"{%US:p%}"));
}

TEST_F(UnitsContextTest, ReplacementHoldingItsOwnPlaceholderEndsAfterOnePass) {
  constexpr uint16_t kSelfId = 65001;
  // The label of the selection contains the placeholder that inserts it, so scanning inserted text
  // again would never end.
  platform::resources::SetString(kSelfId, u"{%US:self%}{%0%}");
  auto selection = CUnitSelection::Create(u"Self", {{9001, kSelfId}});
  selection->Select(9001);
  auto context = CUnitsContext::Create(u"self", {{u"self", selection}});
  SUnitAwareText text(u"<{%US:self%}>");
  text.AddValue(TFormattedNumeric<double>(&GetPlainNumberDef(0), 5));
  // Even {%0%} stays unresolved, although value 0 exists, because it arrived with inserted text.
  EXPECT_EQ(context->Format(text), CStr(u"<{%US:self%}{%0%}>"));
  // String resources outlive the test, so the entry is taken out again.
  platform::resources::RemoveString(kSelfId);
}

TEST_F(UnitsContextTest, ContextsAreRegisteredWhileAlive) {
  // Other contexts may be alive already, so the test compares with this count instead of a fixed
  // one.
  const size_t before = CUnitsContext::GetLiveContexts().size();
  {
    auto context = CUnitsContext::Create(u"temp");
    EXPECT_EQ(CUnitsContext::GetLiveContexts().count(context.get()), 1u);
    EXPECT_EQ(CUnitsContext::GetLiveContexts().size(), before + 1);
  }
  // The registry does not keep a context alive: the entry goes when the last owner does.
  EXPECT_EQ(CUnitsContext::GetLiveContexts().size(), before);
  EXPECT_EQ(CUnitsContext::GetDefault()->GetName(), CStr(u"default"));
  EXPECT_EQ(CUnitsContext::GetDefault(), CUnitsContext::GetDefault());
}

TEST_F(UnitsContextTest, DestroyingATextEmptiesValuesAndTemplate) {
  SUnitAwareText text(u"{%0%}");
  text.AddValue(DPressureAbs(1));
  DestroyTextWithNumbers(text);
  EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
