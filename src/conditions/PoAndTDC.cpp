/*
 * Holds how Po and the bath temperature are obtained, and saves, loads and reports that choice.
 * The two option members steer the rest: SelectedPo turns them into one of three Po members, and
 * GetPoPressure and SetPoPressure both go through it, so the options must be set before a Po is
 * read or written. WriteMembers writes one layout, the current one, while ReadMembers follows the
 * stored version through the older ones and then raises values that are too low.
 */
#include "conditions/PoAndTDC.h"

#include <istream>
#include <ostream>

#include "conditions/ConditionsDescriptions.h"
#include "conditions/NumberTransfer.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/containers/DataArchive.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

constexpr uint32_t kUnknownEnumText = 3433;

CStr PoUnitLabel() { return GetUT_GasPo().GetLabel(); }

// Leaves out 0, 4 and 7: with a calculated temperature, 0 and 7 still use the entered Po and 4
// keeps its own.
bool IsTemperatureCalculationPoOption(uint16_t option) {
  return option == 1 || option == 2 || option == 3 || option == 5 || option == 6 || option == 8;
}

}  // namespace

uint32_t PoEnumText(uint16_t option) {
  static constexpr uint32_t kTexts[] = {3460, 8750, 8751, 8752, 8753, 8754, 8755, 8756, 8757};
  return option < std::size(kTexts) ? kTexts[option] : kUnknownEnumText;
}

uint32_t TempEnumText(uint16_t option) {
  if (option == kTempEntered) return 3460;
  if (option == kTempCalculated) return 3461;
  return kUnknownEnumText;
}

CPoAndTDC::CPoAndTDC(CCoordSubset* owner, CPsatAdsorptiveData* psatAdsorptive)
    : CLinkSubsetOptions(owner), m_psatAdsorptive(psatAdsorptive) {
  RegisterConditionsDescriptions();
  // The qualified name makes plain that this class's own defaults apply: an override in a derived
  // class cannot run during construction.
  CPoAndTDC::SetDefaults();
}

void CPoAndTDC::SetDefaults() {
  m_poOption = kPoEntered;
  m_temperatureOption = kTempEntered;
  m_measurementInterval = DPoMeasurementInterval();
  m_enteredPo = DPoPress();
  m_bathTemperature = DBathTemp();
  m_option4Po = DPoPress();
  m_temperatureCalculationPo = DPoPress();
  m_ambientTemperature = DAmbientTemperature();
  m_gasMnemonic = CStr(u"N2");
  m_gasName = CStr(u"Nitrogen");
  m_psatTable.SetDefaults();
  m_maxManifoldPressure = kDefaultManifoldPressure;
}

bool CPoAndTDC::UsesTemperatureCalculationPo() const {
  return m_temperatureOption == kTempCalculated && IsTemperatureCalculationPoOption(m_poOption);
}

// Temperature calculated with Po option 1 gives m_temperatureCalculationPo; with option 4 the
// first test fails and m_option4Po is taken; with option 0 it is m_enteredPo. A value set under
// one option pair is therefore not seen after switching to a pair that selects another member.
DPoPress& CPoAndTDC::SelectedPo() {
  if (UsesTemperatureCalculationPo()) return m_temperatureCalculationPo;
  if (m_poOption == kPoOption4) return m_option4Po;
  return m_enteredPo;
}

DPoPress CPoAndTDC::GetPoPressure() const { return const_cast<CPoAndTDC*>(this)->SelectedPo(); }

void CPoAndTDC::SetPoPressure(double value) { SelectedPo() = DPoPress(value); }

double CPoAndTDC::GetAmbientTemperature() const {
  return HasCapability(0x41A) ? m_ambientTemperature.GetValue() : 298.0;
}

void CPoAndTDC::ResetPoOption(bool reset) {
  if (reset) m_poOption = kPoEntered;
}

// Must agree with PoSelectionFromOptions, which gives the same numbers. Pairs without an entry
// fall back to 5, the position of entered Po with entered temperature; calculated temperature with
// Po option 4 is one such pair.
int CPoAndTDC::GetPoChoiceIndex(uint16_t temperatureOption, uint16_t poOption) {
  if (temperatureOption == kTempEntered) {
    static constexpr int kIndexes[] = {5, 4, 10, 7, 6, 8, 9, 3, 5};
    return poOption < std::size(kIndexes) ? kIndexes[poOption] : 5;
  }
  if (temperatureOption == kTempCalculated) {
    if (poOption == 0) return 2;
    if (poOption == 1) return 1;
    if (poOption == 2) return 0;
  }
  return 5;
}

CStr CPoAndTDC::GetPoChoiceText(uint16_t index, bool alternative) {
  // Index 3 normally gives text 6263, in the alternative wording 6253. The index is not checked
  // against the list's end.
  const uint32_t id = alternative && index == 3 ? 6253 : 6260 + index;
  const CStr unit = PoUnitLabel();
  return FormatId(id, unit, unit, unit, unit);
}

// The order of the transfers is the stored format and must match the newest branches of
// ReadMembers. The temperature calculation Po stands last because records before version 9 end
// without it.
bool CPoAndTDC::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(m_poOption);
  archive.Transfer(m_temperatureOption);
  TransferNumber(archive, m_measurementInterval);
  TransferNumber(archive, m_enteredPo);
  TransferNumber(archive, m_bathTemperature);
  TransferNumber(archive, m_option4Po);
  TransferNumber(archive, m_ambientTemperature);
  archive.Transfer(m_gasMnemonic);
  archive.Transfer(m_gasName);
  archive.Transfer(m_psatTable);
  archive.Transfer(m_maxManifoldPressure);
  TransferNumber(archive, m_temperatureCalculationPo);
  return archive.IsGood();
}

// A false answer can leave some members already replaced, since each is filled as it is read.
bool CPoAndTDC::ReadMembers(std::istream& in) {
  const uint8_t v = GetStoredVersion();
  CDataArchive archive(in);
  archive.Transfer(m_poOption);
  archive.Transfer(m_temperatureOption);
  if (v >= 7) {
    TransferNumber(archive, m_measurementInterval);
    TransferNumber(archive, m_enteredPo);
    TransferNumber(archive, m_bathTemperature);
    TransferNumber(archive, m_option4Po);
    TransferNumber(archive, m_ambientTemperature);
  } else {
    // Up to version 6 the interval is a 16-bit count of minutes, option 4 has no stored Po and so
    // gets the default, and the ambient temperature is not at this place.
    uint16_t minutes = 0;
    archive.Transfer(minutes);
    if (archive.IsGood()) m_measurementInterval = DPoMeasurementInterval(minutes);
    TransferNumber(archive, m_enteredPo);
    TransferNumber(archive, m_bathTemperature);
    m_option4Po = DPoPress();
  }
  if (!archive.IsGood()) return false;
  // Older texts are fixed-width narrow fields. Reading the wrong width would shift everything that
  // follows.
  if (v <= 4)
    m_gasMnemonic.ReadNarrowChars(in, 4);
  else if (v == 5)
    m_gasMnemonic.ReadNarrowChars(in, 6);
  else
    archive.Transfer(m_gasMnemonic);
  // Version 1 has no gas name in the stream, so nothing may be read here.
  if (v == 1)
    m_gasName = CStr(u"Old Sample File");
  else if (v <= 5)
    m_gasName.ReadNarrowChars(in, 41);
  else
    archive.Transfer(m_gasName);
  if (!archive.IsGood()) return false;
  archive.Transfer(m_psatTable);
  if (archive.IsGood()) {
    if (v <= 2)
      m_maxManifoldPressure = kDefaultManifoldPressure;
    else
      archive.Transfer(m_maxManifoldPressure);
  }
  // Versions 4 to 6 keep the ambient temperature here, after the manifold pressure; from version 7
  // on it was already read above.
  if (archive.IsGood() && v <= 6) {
    if (v <= 3)
      m_ambientTemperature = DAmbientTemperature();
    else
      TransferNumber(archive, m_ambientTemperature);
  }
  // Up to version 7, Po option 2 with an entered temperature is taken as what is now option 7.
  // With a calculated temperature option 2 stays.
  if (v <= 7 && m_poOption == kPoFromPsatGas && m_temperatureOption == kTempEntered) m_poOption = kPoOption7;
  // A manifold pressure below 1 becomes 900, whereas a bath temperature below 1 is only raised to
  // 1.
  if (m_maxManifoldPressure < 1.0) m_maxManifoldPressure = kDefaultManifoldPressure;
  if (m_bathTemperature.GetValue() < 1.0) m_bathTemperature = DBathTemp(1.0);
  if (v >= 9)
    TransferNumber(archive, m_temperatureCalculationPo);
  else
    m_temperatureCalculationPo = DPoPress();
  return archive.IsGood();
}

CReportDataItemBase* CPoAndTDC::WriteReport(CReportPageData* page, CReportDataItemBase* previous,
                                            bool showTitle) const {
  const CStr unit = PoUnitLabel();
  CReportLabelValueTable table(showTitle, page, FormatId(6230, unit), 75, 775);
  // With capability 0x408 the measured option gets another text and its interval row is left out.
  const bool interval = !HasCapability(0x408);
  CStr option;
  switch (m_poOption) {
    case 0: option = CStr::CStrFromId(6232); break;
    case 1: option = CStr::CStrFromId(interval ? 6330 : 6334); break;
    case 2: option = CStr::CStrFromId(8260); break;
    case 3: option = CStr::CStrFromId(6236); break;
    case 4: option = CStr::CStrFromId(6235); break;
    case 5: option = CStr::CStrFromId(6331); break;
    case 6: option = CStr::CStrFromId(8259); break;
    case 7: option = CStr::CStrFromId(6234); break;
    case 8: option = CStr::CStrFromId(8261); break;
    default: break;
  }
  table.AddTextRow(FormatId(6231, unit), option);
  if (m_poOption == 0) {
    table.AddTextRow(FormatId(6237, unit), m_enteredPo.FormatWithUnit());
  } else if (m_poOption == 1 && interval) {
    table.AddTextRowById(6240, m_measurementInterval.FormatWithUnit());
  } else if (m_poOption == 2) {
    // Without an adsorptive the name stays empty and the row is dropped.
    const CStr name = m_psatAdsorptive ? m_psatAdsorptive->GetFullName() : CStr();
    if (!name.IsEmpty()) table.AddTextRowById(6332, name);
  } else if (m_poOption == 4) {
    table.AddTextRow(FormatId(8262, unit), m_option4Po.FormatWithUnit());
  }
  CStr temperature;
  if (m_temperatureOption == kTempEntered) temperature = CStr::CStrFromId(6232);
  if (m_temperatureOption == kTempCalculated) temperature = FormatId(6333, unit);
  table.AddTextRowById(8263, temperature);
  if (m_temperatureOption == kTempEntered) table.AddTextRowById(6335, m_bathTemperature.FormatWithUnit());
  if (HasCapability(0x41A)) table.AddTextRowById(6252, m_ambientTemperature.FormatWithUnit());
  return table.PlaceAfter(previous);
}
