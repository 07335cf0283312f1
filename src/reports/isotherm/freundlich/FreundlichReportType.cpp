// The Freundlich type's identity, options, record, options table and descriptions.
#include "reports/isotherm/freundlich/FreundlichReportType.h"

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// The general plot defaults come first, as they could otherwise overwrite these limits. As powers
// of ten the axes run from 10^-5 to 10^3 in x and from 10^-4 to 10^4 in y.
void SetLogDefaults(CPlotData& plot) {
  plot.SetDefaults();
  plot.SetPoint(kPlotMinimum, SPlotPoint{-5.0, -4.0});
  plot.SetPoint(kPlotMaximum, SPlotPoint{3.0, 4.0});
}

}  // namespace

// A base constructor cannot reach this class's override, so both constructors set the defaults
// themselves. The qualified name shows that no virtual dispatch is meant: an override in a derived
// class would not run here.
CFreundlichReportType::CFreundlichReportType(CCoordSubset* owner) : TModelFitReportType<SFreundlichResult>(owner) {
  CFreundlichReportType::SetDefaults();
}

CFreundlichReportType::CFreundlichReportType(const CFileSpec& path, int hubMode)
    : TModelFitReportType<SFreundlichResult>(path, hubMode) {
  CFreundlichReportType::SetDefaults();
}

// The log limits go in last, so they hold whatever the shared step puts into the model plot.
void CFreundlichReportType::SetDefaults() {
  SetSharedDefaults();
  SetLogDefaults(m_modelPlot);
}

CStr CFreundlichReportType::GetDisplayName() const { return Text(7211); }
CStr CFreundlichReportType::GetReportTitle() const { return Text(7209); }

// The bounds are inclusive and equal the limits in SetLogDefaults, so the default axes pass;
// change both places together. A NaN limit fails, as its comparisons are false.
bool CFreundlichReportType::OptionsInRange() const {
  const SPlotPoint low = m_modelPlot.GetPoint(kPlotMinimum), high = m_modelPlot.GetPoint(kPlotMaximum);
  const auto inside = [](double v, double a, double b) { return v >= a && v <= b; };
  return m_capacity.IsInRangeAsDisplayed() && inside(low.x, -5, 3) && inside(high.x, -5, 3) && inside(low.y, -4, 4) &&
         inside(high.y, -4, 4);
}

// Record: version 4 holds the members in order; older ones begin with the legacy header and a layout
// byte, layout 1 without the isotherm plot, layout 2 without the auxiliary flags, and versions up to 2
// end with the pressure window as two absolute pressures.
void CFreundlichReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool loading = archive.IsLoading();
  const uint8_t layout = ReadRecordStart(archive, version);
  // Layout 0 ends the transfer here and leaves the remaining members as they are.
  if (layout == 0) return;
  archive.Transfer(m_useCapacity);
  // The capacity travels as a plain number and is wrapped in its typed form again only on loading.
  double capacity = m_capacity.GetValue();
  archive.Transfer(capacity);
  if (loading) m_capacity = DMonolayerCapacity(capacity);
  archive.Transfer(m_showTable);
  archive.Transfer(m_showModel);
  archive.Transfer(m_modelPlot);
  // One value out of range resets all the options, not just that one. Doing this before
  // TransferRecordEnd keeps the reset from undoing what is read there.
  if (loading && archive.IsGood() && !OptionsInRange()) SetDefaults();
  TransferRecordEnd(archive, version, layout, 2);
}

// Options table.

CReportDataItemBase* CFreundlichReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                           CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetReportTitle()), 75, 775);
  // The yes/no row is always present; the capacity follows only when it is used, because otherwise
  // it has no effect on the fit.
  table->AddYesNoRow(7232, m_useCapacity != 0);
  if (m_useCapacity != 0) table->AddRow(SUnitAwareText(Text(7233)), SUnitAwareText(m_capacity.FormatWithUnit()));
  // The model plot's limits are stored as logarithms, so the units of the log definitions are
  // handed on with the table.
  return AddShownParts(page, *table, after, DLogPressureAbs::Definition().units, DLogVolumeAds::Definition().units);
}

// Descriptions.

bool RegisterFreundlichReportDescription() {
  // The static local registers the type on the first call only; further calls return the same
  // outcome.
  static const bool kRegistered = NMeta::RegisterType<CFreundlichReportType>(
      MakeTextFunctionFromId(3413), ModelFitDescriptions<CFreundlichReportType>({}));
  return kRegistered;
}

// Ties type id 113 to a factory that creates the report from a file and hub mode, then registers
// the descriptions. Repeating the call installs the factory again but does not repeat the
// registration.
void InstallFreundlichReportType() {
  InstallReportTypeFactory(CFreundlichReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CFreundlichReportType>(spec, hubMode);
  });
  RegisterFreundlichReportDescription();
}
