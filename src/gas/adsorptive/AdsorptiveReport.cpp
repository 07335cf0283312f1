// The report part of an adsorptive: its identity, constants, dosing and saturation data.
#include <string>

#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"

namespace {

template <typename T>
CStr ValueText(const T& number) {
  return number.FormatWithUnit();
}

}  // namespace

CReportDataItemBase* CAdsorptiveDataSubset::WriteReport(CReportPageData* page, bool showTitle,
                                                        CReportDataItemBase* previous) const {
  // Rows appear in the order of these calls, and capabilities decide which are left out. The
  // record is only read, so hidden fields keep their values.
  const SAdsorptiveData& r = *m_record;
  CReportLabelValueTable table(showTitle, page, CStr(), 75, 775);
  table.AddTextRowById(3203, FormatStr(CStr(u"%1% (%2%)"), r.gasName, r.mnemonic));
  // The row is missing only when 0x2007 is present without 0x2011.
  if (!HasCapability(0x2007) || HasCapability(0x2011)) table.AddYesNoRow(3225, r.nonCondensable != 0);
  table.AddTextRowById(3206, ValueText(r.maxManifoldPressure));
  // The diameter is stored as a bare double, so it is wrapped in DLength to be printed with a unit
  // like the other values.
  if (HasCapability(0x2014)) table.AddTextRowById(3209, ValueText(DLength(r.hardSphereDiameter)));
  table.AddTextRowById(3210, ValueText(r.crossSectionalArea));
  table.AddTextRowById(3226, ValueText(r.molecularWeight));
  if (HasCapability(0x2001)) table.AddTextRowById(3227, ValueText(r.mfcGasConstant));
  table.AddTextRowById(3331, ValueText(r.thermalConductivity));
  if (HasCapability(0x2003)) {
    table.AddYesNoRow(3332, r.blend != 0);
    // Blend details are printed only for a blend, so gas names left in the record of a pure gas do
    // not show.
    if (r.blend != 0) {
      table.AddTextRowById(3333, r.balanceGasName);
      table.AddTextRowById(3334, r.activeGasName);
      table.AddTextRowById(3235, ValueText(r.activeGasConcentration));
      // Numbering goes on from the two gases above: index 0 is shown as 3 and index 1 as 4. Slots
      // not in use are skipped without closing the gap, so a component keeps its number.
      for (size_t i = 0; i < r.componentInUse.size(); ++i)
        if (r.componentInUse[i] != 0)
          table.AddTextRow(FormatId(3787, static_cast<int>(i + 3)),
                           FormatId(3788, r.componentNames[i], ValueText(r.componentConcentrations[i])));
    }
  }
  // The non-ideality and density rows are the normal case. They are dropped only when 0x2007 is
  // present and compressibility data are the chosen correction, because the compressibility rows
  // then take their place.
  bool factorRows = true;
  if (HasCapability(0x2007)) {
    if (r.compressibilityCorrection == kCompressibilityData) {
      if (HasCapability(0x2011)) table.AddTextRowById(3228, CStr::CStrFromId(0));
      if (HasCapability(0x2000)) table.AddYesNoRow(3230, r.compressibility.IsCorrectFreeSpaceSet());
      table.AddTextRowById(3231, r.compressibilityText);
      factorRows = false;
    } else if (r.compressibilityCorrection == kNonIdealityFactor) {
      table.AddTextRowById(3229, CStr::CStrFromId(0));
    }
  }
  if (factorRows) {
    table.AddTextRowById(3207, ValueText(r.nonIdeality));
    table.AddTextRowById(3208, ValueText(r.densityConversionFactor));
  }
  if (HasCapability(0x200C)) {
    // This text, ending in the mode number, stands unless the mode is one of the port cases below.
    CStr dosing = CStr::CStrFromId(3213) + CStr::FromUtf8(std::to_string(r.dosingMode));
    // Dosing from Psat counts as a port case only without 0x2008; with it, the general text stays.
    if (r.dosingMode == kDosingFromSamplePort || (r.dosingMode == kDosingFromPsat && !HasCapability(0x2008))) {
      const CSubsetOptions& caps = GetSharedState();
      // The port number is read only after HasEntry confirms it. Without 0x200B or without the
      // entry, the fixed text 3216 is used.
      dosing = HasCapability(0x200B) && caps.HasEntry(0x2019) ? FormatId(3215, static_cast<int>(caps.GetValue(0x2019)))
                                                              : CStr::CStrFromId(3216);
    }
    table.AddTextRowById(3212, dosing);
    // These two settings depend on the stored mode, not on the text chosen above, so they also
    // appear for dosing from Psat with 0x2008.
    if (HasCapability(0x200B) && (r.dosingMode == kDosingFromPsat || r.dosingMode == kDosingFromSamplePort)) {
      table.AddYesNoRow(3220, r.chargeFromInlet != 0);
      table.AddYesNoRow(3221, r.purify != 0);
    }
    if (r.dosingMode == kDosingVapor) {
      table.AddTextRowById(3223, ValueText(r.vaporTemperature));
      table.AddYesNoRow(3222, r.controlVaporTemperature != 0);
    }
  }
  // The coefficients and their temperature range are listed only if the Antoine relation is
  // selected; no capability is involved.
  if (r.vaporPressureRelation == kAntoine) {
    table.AddTextRowById(3727, ValueText(r.antoineA));
    table.AddTextRowById(3728, ValueText(r.antoineB));
    table.AddTextRowById(3729, ValueText(r.antoineC));
    table.AddTextRowById(3730, ValueText(r.antoineLowTemperature));
    table.AddTextRowById(3731, ValueText(r.antoineHighTemperature));
  }
  // The table is placed once all its rows are in. Its item becomes the predecessor of the
  // saturation table, and the last item placed is returned so the caller can continue the page
  // from there.
  CReportDataItemBase* item = table.PlaceAfter(previous);
  if (HasCapability(0x2006)) item = r.psatTable.AddReportTable(page, item, showTitle);
  return item;
}
