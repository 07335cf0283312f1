/*
 * Adapts the unit configuration to one analyzer type: it maps gas names to inlet valves, runs the
 * information dialog and expands status texts. The dialog is filled by the registered data
 * listeners first and by the unit's own static fields after them, then run modally. A status text
 * is loaded by its id and scanned once from left to right, each value token taking the next number
 * of the caller's array.
 */
#include "instrument/model/InstConfigK614.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/fields/FieldContainerBase.h"

namespace {

// A token of the status texts: a typed number written as its value or as its unit label.
struct SStatusToken {
  const STypedNumberDef<double>* definition;
  // A label token takes no value from the caller's array, so it can stand anywhere without
  // shifting the values of later tokens.
  bool unitLabel;
};

const std::map<std::u16string, SStatusToken>& StatusTokens() {
  static const std::map<std::u16string, SStatusToken> tokens = {
      {u"[PR0]", {&DPressure0::Definition(), false}},  {u"[PR1]", {&DPressure1::Definition(), false}},
      {u"[PR2]", {&DPressure2::Definition(), false}},  {u"[PR3]", {&DPressure3::Definition(), false}},
      {u"[PR4]", {&DPressure4::Definition(), false}},  {u"[PR5]", {&DPressure5::Definition(), false}},
      {u"[TEMPK1]", {&DKelvin1::Definition(), false}}, {u"[VA1]", {&DVolAds1::Definition(), false}},
      {u"[VA4]", {&DVolumeAds::Definition(), false}},  {u"[PR-U]", {&DPressure0::Definition(), true}},
      {u"[TEMPK-U]", {&DKelvin0::Definition(), true}}, {u"[VA-U]", {&DVolAds1::Definition(), true}},
      {u"[Po]", {&DPoPressure::Definition(), true}},
  };
  return tokens;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

CInstConfigK614::CInstConfigK614(uint16_t unitNumber)
    : CInstConfigBase(unitNumber, CStr(), CStr(u"Unit %d"), kCommandBase) {
  RegisterScriptLibraries();
}

// The pair (no library, 30352) in the analyzer's script variable table.
void CInstConfigK614::RegisterScriptLibraries() { GetScriptVariableTable(0).InsertNamedValue(std::nullopt, 30352); }

// The base class keeps the set once it is filled, so the transducer flag counts as it stood at the
// first GetLibrarySet.
void CInstConfigK614::FillLibrarySet() { m_librarySet.insert({CStr(), m_lowPressureTransducer ? 1 : 0}); }

void CInstConfigK614::SetGasNames(const CStr& gas1, const CStr& gas2, const CStr& gas3) {
  m_gasNames[0] = gas1;
  m_gasNames[1] = gas2;
  m_gasNames[2] = gas3;
}

int CInstConfigK614::GetInletValve(const CStr& gasName) const {
  // Gas names not yet set are empty, so an empty name would otherwise match the first of them and
  // give valve 8.
  if (gasName.IsEmpty()) return 0;
  // Helium is tested first and gives 7 even if a configured gas is also called "He". With the
  // names N2, Ar and CO2, "ar" gives 9.
  if (gasName.CompareNoCaseText(u"He") == 0) return kHeliumValve;
  static constexpr int kValves[3] = {8, 9, 14};
  for (int i = 0; i < 3; ++i)
    if (gasName.CompareNoCase(m_gasNames[i]) == 0) return kValves[i];
  return 0;
}

void CInstConfigK614::ShowUnitInformation() {
  platform::win::WindowSystem& s = platform::win::System();
  CMessageFormDlg dialog(s.GetMainWindow(), kInfoTemplate);
  const CStr title = FormatId(kTextInfoTitle, GetDisplayName());
  const std::vector<CInstConfigData*> listeners = GetDataListeners();
  for (CInstConfigData* listener : listeners) listener->AddToInfoDialog(dialog);
  AddStaticField(dialog, kVersion1FieldId, GetVersionText1());
  AddStaticField(dialog, kVersion2FieldId, GetVersionText2());
  AddStaticField(dialog, kTitleFieldId, GetProgramTitle());
  AddStaticField(dialog, kSerialFieldId, GetSerialNumber());
  dialog.SetOnInitialised([&] { s.SetWindowText(dialog.GetEditorWindow(), title.Text()); });
  if (!dialog.RunModal()) return;
  for (CInstConfigData* listener : GetDataListeners()) listener->OnInfoDialogClosed();
}

CStr CInstConfigK614::FormatStatusText(uint32_t stringId, int valueCount, const float* values) {
  if (stringId == 0) return CStr();
  return ReplaceStatusTokens(CStr::CStrFromId(stringId), valueCount, values);
}

// Values are used in the order their tokens appear, not by token name: "[SEC] s, [2]" with 4.6 and
// 1.239 gives "5 s, 1.24". A null array counts as no values.
CStr ReplaceStatusTokens(const CStr& text, int valueCount, const float* values) {
  const std::u16string& s = text.Text();
  std::u16string out;
  int next = 0;
  const int count = values ? valueCount : 0;
  auto takeValue = [&](double& value) {
    if (next >= count) return false;
    value = values[next++];
    return true;
  };
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t open = s.find(u'[', pos);
    if (open == std::u16string::npos) {
      out.append(s, pos, std::u16string::npos);
      break;
    }
    out.append(s, pos, open - pos);
    const size_t close = s.find(u']', open);
    const size_t end = close == std::u16string::npos ? s.size() : close + 1;
    const std::u16string token = s.substr(open, end - open);
    double value = 0;
    if (token.rfind(u"[SEC]", 0) == 0) {
      if (takeValue(value)) {
        const double rounded = std::trunc(value + 0.5);
        // Rounds halves up but shows at least 1: 2.5 gives 3, while 0.2, negative and non-finite
        // values give 1. The upper limit keeps the conversion to int defined.
        const int seconds =
            std::isfinite(rounded) && rounded >= 2 ? static_cast<int>(std::min(rounded, 2147483647.0)) : 1;
        out += FormatStr(CStr(u"%1%"), seconds).Text();
      }
    } else if (token.size() < 2 || !IsDigit(token[1])) {
      const auto& tokens = StatusTokens();
      auto it = tokens.find(token);
      if (it == tokens.end()) {
        out += token;
      } else if (it->second.unitLabel) {
        out += it->second.definition->GetUnitLabelText().Text();
      } else if (takeValue(value)) {
        TFormattedNumeric<double> number(it->second.definition);
        number.SetValue(value);
        out += number.FormatValue().Text();
      }
    } else {
      int decimals = 0;
      for (size_t i = 1; i < token.size() && IsDigit(token[i]) && decimals < 100; ++i)
        decimals = decimals * 10 + (token[i] - u'0');
      // With 99 decimals the largest float needs a sign, 39 digits, the point, 99 decimals and the
      // terminator, 141 characters in all, which fit the buffer of 160.
      decimals = std::min(decimals, 99);
      if (takeValue(value)) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        out += CStr::FromUtf8(buffer).Text();
      }
    }
    pos = end;
  }
  return CStr(out);
}
