// The Po and temperature options of the analysis conditions: how Po and the bath temperature are
// obtained, the values those ways need, and a gas description of the record's own.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "gas/po/PsatVsTDC.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/subsets/CoordSubset.h"
#include "persistence/subsets/SubsetOptions.h"

class CPsatAdsorptiveData;
class CReportDataItemBase;
class CReportPageData;

// How Po is obtained.
enum EPoEnum : uint16_t {
  kPoEntered = 0,
  kPoMeasured = 1,
  kPoFromPsatGas = 2,
  kPoOption3 = 3,
  kPoOption4 = 4,
  kPoOption5 = 5,
  kPoOption6 = 6,
  kPoOption7 = 7,
  kPoOption8 = 8,
};
// How the bath temperature is obtained.
enum ETempEnum : uint16_t { kTempEntered = 0, kTempCalculated = 1 };

// Display texts of the options; text 3433 outside the lists.
uint32_t PoEnumText(uint16_t option);
uint32_t TempEnumText(uint16_t option);

class CPoAndTDC : public CDataContainer, public CLinkSubsetOptions {
 public:
  static constexpr uint8_t kVersion = 9;
  static constexpr double kDefaultManifoldPressure = 900.0;

  CPoAndTDC(CCoordSubset* owner, CPsatAdsorptiveData* psatAdsorptive);

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  bool ReadRecord(std::istream& in) override { return ReadMembers(in); }
  bool WriteRecord(std::ostream& out) override { return WriteMembers(out); }

  DPoPress GetPoPressure() const;
  void SetPoPressure(double value);
  DBathTemp GetBathTemperature() const { return m_bathTemperature; }
  // The member on products with capability 0x41A, else 298 K.
  double GetAmbientTemperature() const;
  bool UsesTemperatureCalculationPo() const;
  bool UsesPoForTemperature() const { return UsesTemperatureCalculationPo(); }
  void ResetPoOption(bool reset);
  void ResetPoSourceIfFlag(bool reset) { ResetPoOption(reset); }
  void SetEnteredPo(const DPoPress& po) { m_enteredPo = po; }
  // The saturation-pressure adsorptive the options were built with.
  const CPsatAdsorptiveData* GetPsatAdsorptive() const { return m_psatAdsorptive; }
  CPsatAdsorptiveData* GetPsatAdsorptive() { return m_psatAdsorptive; }

  // Position of a (temperature option, Po option) pair in the combined choice list, 0 to 10.
  static int GetPoChoiceIndex(uint16_t temperatureOption, uint16_t poOption);
  static int PoSelectionFromOptions(uint16_t temperatureOption, uint16_t poOption) {
    return GetPoChoiceIndex(temperatureOption, poOption);
  }
  // Caption of a choice, with the "UT_GasPo" unit label for each argument.
  static CStr GetPoChoiceText(uint16_t index, bool alternative);
  static CStr PoSelectionText(uint16_t index, bool alternative) { return GetPoChoiceText(index, alternative); }

  CReportDataItemBase* WriteReport(CReportPageData* page, CReportDataItemBase* previous, bool showTitle) const;
  CReportDataItemBase* AddReportItems(CReportPageData* page, CReportDataItemBase* previous, bool showTitle) const {
    return WriteReport(page, previous, showTitle);
  }

  uint16_t m_poOption = kPoEntered;
  uint16_t m_temperatureOption = kTempEntered;
  DPoMeasurementInterval m_measurementInterval;
  DPoPress m_enteredPo;
  DBathTemp m_bathTemperature;
  DPoPress m_option4Po;
  DPoPress m_temperatureCalculationPo;
  DAmbientTemperature m_ambientTemperature;
  CStr m_gasMnemonic;
  CStr m_gasName;
  CPsatVsTDC m_psatTable;
  double m_maxManifoldPressure = kDefaultManifoldPressure;

 private:
  bool HasCapability(uint32_t id) const { return GetSharedState().HasCapability(id) != 0; }
  DPoPress& SelectedPo();

  CPsatAdsorptiveData* m_psatAdsorptive;
};

// The name the conditions and their callers use.
using PoAndTDC = CPoAndTDC;
