/*
 * Keeps the options of the isotherm report, prepares and checks the data sets of a run, and offers
 * the result as a numbered sequence of parts. DoInitReport has to run before the parts are asked
 * for: it resets the run state, builds a record for each data set it takes and sets the error,
 * failure and plottable marks. PresentParts combines those marks with the part flags, and the part
 * count, the part names and EmitPart all go through it, so that an index means the same part in
 * all three. The options themselves come from defaults, from a record of the current or an older
 * layout, or from a converter of old reports.
 */
#include "reports/isotherm/IsothermReportType.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/SurfaceAreaSource.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "sample/document/GasAdsSample.h"

namespace {

constexpr uint32_t kNoValueText = 3433;
constexpr int kCompactNameLength = 54;
// Indexed by part number minus 1, so the order has to follow the plot values 1 to 5 of
// EIsothermReportEnum: 8124 belongs to part 4 and 8123 to part 5.
constexpr uint32_t kPlotPartNames[CIsothermReportType::kPlotCount] = {7615, 7616, 8122, 8124, 8123};

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }
// "A, B".
CStr Joined(uint32_t a, uint32_t b) { return Text(a).Concat(CStr(u", ")).Concat(Text(b)); }
// "A (B)".
CStr WithNote(uint32_t a, const CStr& b) { return Text(a).Concat(CStr(u" (")).Concat(b).Concat(CStr(u")")); }

// The value is the position in the list, so each list below must stay in the order of its
// enumeration. With two labels, 0 and 1 are found, while -1 and 2 give the fallback text.
CStr LabelOf(int32_t value, std::initializer_list<CStr> labels) {
  if (value < 0 || value >= static_cast<int32_t>(labels.size())) return Text(kNoValueText);
  return *(labels.begin() + value);
}

// Gives an empty text when the data set has no sample, so callers can append it unchecked.
CStr CompactName(const GAD& set) {
  return set.GetSample() ? set.GetSample()->GetFileName().GetCompactPath(kCompactNameLength) : CStr();
}

// Any missing link on the way from data set to sample to collected data ends in null, which
// callers must test for.
CAdsorptiveDataSubset* AdsorptiveOf(const GAD* set) {
  CGasAdsSample* sample = set ? set->GetSample() : nullptr;
  CGasAdsCollectedData* data = sample ? sample->GetCollectedData() : nullptr;
  return data ? data->GetAdsorptive() : nullptr;
}

// Writes the converted isotherm options back into the report type after every conversion.
class CIsothermOldConverter : public COldIsoReportConverter {
 public:
  // The base class is constructed before m_converted, so the options can be filled in only here in
  // the body, when the member exists.
  explicit CIsothermOldConverter(CIsothermReportType& type) : COldIsoReportConverter(m_converted), m_type(type) {
    // Starts from the type's present options because Apply writes all the converted fields back;
    // an option that a record does not touch would otherwise be overwritten with a blank value.
    for (int part = 0; part < SIsothermConvertedOptions::kPartCount; ++part)
      m_converted.parts[static_cast<size_t>(part)] = type.IsPartOn(part) ? 1 : 0;
    m_converted.adsorption = type.IsBranchOn(CIsothermReportType::kAdsorption) ? 1 : 0;
    m_converted.desorption = type.IsBranchOn(CIsothermReportType::kDesorption) ? 1 : 0;
    m_converted.plot1 = type.GetPlotOptions(1);
    m_converted.plot2 = type.GetPlotOptions(2);
  }
  void ConvertKvxRecord(const CStr& first, const CRecordBlock& record) override {
    COldIsoReportConverter::ConvertKvxRecord(first, record);
    Apply();
  }
  void ConvertExtendedRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override {
    COldIsoReportConverter::ConvertExtendedRecord(first, record, third);
    Apply();
  }
  void ConvertBasicRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override {
    COldIsoReportConverter::ConvertBasicRecord(first, record, third);
    Apply();
  }

 private:
  void Apply() {
    for (int part = 0; part < SIsothermConvertedOptions::kPartCount; ++part)
      m_type.SetPart(part, m_converted.parts[static_cast<size_t>(part)] != 0);
    m_type.SetBranch(CIsothermReportType::kAdsorption, m_converted.adsorption != 0);
    m_type.SetBranch(CIsothermReportType::kDesorption, m_converted.desorption != 0);
    // Plot numbers start at 1 and GetPlotOptions returns a reference, so these assignments write
    // straight into m_plots[0] and m_plots[1]. The other three plots stay as they are.
    m_type.GetPlotOptions(1) = m_converted.plot1;
    m_type.GetPlotOptions(2) = m_converted.plot2;
  }

  SIsothermConvertedOptions m_converted;
  CIsothermReportType& m_type;
};

}  // namespace

CStr CIsothermReportType::BranchLabel(int32_t value) { return LabelOf(value, {Text(8765), Text(8784)}); }

CStr CIsothermReportType::PartLabel(int32_t value) {
  return LabelOf(value, {Text(3567), Text(3594), Text(3593), Joined(3594, 3544), Joined(3593, 3544), Text(3595)});
}

CStr CIsothermReportType::TabularLabel(int32_t value) {
  return LabelOf(value, {Joined(3537, 3608), Joined(3537, 8805), Text(8806)});
}

CStr CIsothermReportType::QuantityBasisLabel(int32_t value) {
  return LabelOf(value, {Text(8807), WithNote(3627, Text(8785)), WithNote(3627, Text(3609))});
}

CStr CIsothermReportType::InterPlotLabel(int32_t value) {
  return LabelOf(value, {Joined(3514, 3543), Joined(3514, 3544), Text(8806)});
}

// The call names its class because a constructor does not reach an override in a derived class.
CIsothermReportType::CIsothermReportType(CCoordSubset* owner) : CReportType(owner, 0) {
  CIsothermReportType::SetDefaults();
}

CIsothermReportType::CIsothermReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {
  CIsothermReportType::SetDefaults();
}

CIsothermReportType::~CIsothermReportType() = default;

// Sets columns, branches, parts, plots, basis and inter-plot type; the entered surface area and
// the molar mass keep their values.
void CIsothermReportType::SetDefaults() {
  m_tableColumns = {1, 0, 0};
  m_branches = {1, 1};
  m_parts = {1, 1, 1, 1, 1, 1};
  for (CPlotData& plot : m_plots) plot.SetDefaults();
  m_quantityBasis = kAsMeasured;
  m_interPlotType = kInterRelative;
}

void CIsothermReportType::SetDefaultsForImportedData(bool relative) {
  m_tableColumns = {0, 0, 0};
  m_branches = {1, 1};
  // Used for both relative-pressure plots. Without relative pressures r is 0 and the parts become
  // 1, 0, 0, 1, 1, 0: the table and the two absolute plots. The weight percent plot is off either
  // way.
  const uint16_t r = relative ? 1 : 0;
  m_parts = {1, r, r, 1, 1, 0};
  m_interPlotType = relative ? kInterRelative : kInterAbsolute;
}

CStr CIsothermReportType::GetDisplayName() const { return Text(5517); }

void CIsothermReportType::GetTypeName(CStr& name) const { name = Text(5488); }

// Null means either an index outside 0 to 25 or a slot for which no run has built a record yet.
const SIsothermDataSet* CIsothermReportType::GetDataSet(int i) const {
  return i >= 0 && i < kMaxDataSets ? m_dataSets[static_cast<size_t>(i)].get() : nullptr;
}

// Record.

void CIsothermReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  // Storing takes the current layout whatever version is passed in; only loading a record below
  // version 7 goes through ReadOlder.
  if (archive.IsStoring() || version >= kCurrentVersion) {
    TransferCurrent(archive);
  } else {
    ReadOlder(archive, version);
  }
  // Set on loading only, so that saving does not change what is known about the record the options
  // came from.
  if (archive.IsLoading()) m_versionBelow6 = version < 6 ? 1 : 0;
}

// The order of the transfers is the record layout, shared by reading and writing. Moving, adding
// or removing one makes existing version 7 records unreadable unless the version is raised and
// ReadOlder learns the old order.
void CIsothermReportType::TransferCurrent(CDataArchive& archive) {
  for (CPlotData& plot : m_plots) archive.Transfer(plot);
  for (uint16_t& flag : m_tableColumns) archive.Transfer(flag);
  archive.Transfer(m_quantityBasis);
  // Passes through a local because one call either reads or writes. The member takes the value
  // only after a good load, so a failed read leaves the earlier area in place; the molar mass is
  // handled alike.
  double area = m_surfaceArea.GetValue();
  archive.Transfer(area);
  for (uint16_t& flag : m_branches) archive.Transfer(flag);
  for (uint16_t& flag : m_parts) archive.Transfer(flag);
  double molarMass = m_molarMass.GetValue();
  archive.Transfer(molarMass);
  archive.Transfer(m_interPlotType);
  if (archive.IsLoadingAndGood()) {
    m_surfaceArea.SetValue(area);
    m_molarMass.SetValue(molarMass);
  }
}

void CIsothermReportType::ReadOlder(CDataArchive& archive, uint8_t v) {
  // Older records have a header before the options; if it cannot be skipped, the archive is marked
  // failed and no option is touched.
  if (!SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  // Records below version 3 hold no absolute-pressure plots, table columns or quantity basis, so
  // these get fixed values here instead of keeping what the object held before.
  if (v < 3) {
    m_plots[2].SetDefaults();
    m_plots[3].SetDefaults();
    m_tableColumns = {1, 0, 0};
    m_quantityBasis = kAsMeasured;
    m_parts[kLinearAbsolutePlot] = 0;
    m_parts[kLogAbsolutePlot] = 0;
  }
  if (v < 4) m_plots[4].SetDefaults();
  if (v == 1) {
    // Version 1 stores a kind and a single plot ahead of the flags, so the order of reading
    // differs from that of all later versions.
    uint16_t oldKind = 0;
    archive.Transfer(oldKind);
    archive.Transfer(m_plots[0]);
    for (uint16_t& flag : m_branches) archive.Transfer(flag);
    archive.Transfer(m_parts[kTabularReport]);
    archive.Transfer(m_parts[kLinearRelativePlot]);
    m_parts[kLogRelativePlot] = 0;
    m_plots[1].SetDefaults();
    // A single logarithmic plot of the oldest records becomes plot 2.
    if (m_parts[kLinearRelativePlot] != 0 && oldKind == 0) {
      // With the linear flag read as 1 and oldKind 0, the flags of parts 1 and 2 become 0 and 1,
      // and the plot options are copied to the second plot. Any other kind leaves the plot linear.
      m_parts[kLinearRelativePlot] = 0;
      m_parts[kLogRelativePlot] = 1;
      m_plots[1] = m_plots[0];
    }
  } else {
    archive.Transfer(m_plots[0]);
    archive.Transfer(m_plots[1]);
    if (v >= 3) {
      archive.Transfer(m_plots[2]);
      archive.Transfer(m_plots[3]);
    }
    if (v >= 4) archive.Transfer(m_plots[4]);
    if (v >= 3) {
      // Version 3 stored two column flags; reading a third would take the bytes of the quantity
      // basis and shift everything after it.
      const size_t columns = v == 3 ? 2 : 3;
      for (size_t c = 0; c < columns; ++c) archive.Transfer(m_tableColumns[c]);
      archive.Transfer(m_quantityBasis);
      double area = m_surfaceArea.GetValue();
      archive.Transfer(area);
      if (archive.IsLoadingAndGood()) m_surfaceArea.SetValue(area);
    }
    for (uint16_t& flag : m_branches) archive.Transfer(flag);
    // The number of part flags grew with the plots: 3 in version 2, 5 in version 3 and 6 from
    // version 4 on. A version 3 record thus fills parts 0 to 4.
    const size_t parts = v == 2 ? 3 : v == 3 ? 5 : 6;
    for (size_t p = 0; p < parts; ++p) archive.Transfer(m_parts[p]);
    if (v >= 4) {
      double molarMass = m_molarMass.GetValue();
      archive.Transfer(molarMass);
      if (archive.IsLoadingAndGood()) m_molarMass.SetValue(molarMass);
    }
  }
  // Set before the read so that versions 1 to 4, which do not hold this value, end up with
  // relative pressure.
  m_interPlotType = kInterRelative;
  if (v >= 5) archive.Transfer(m_interPlotType);
}

// Parts.

std::vector<int> CIsothermReportType::PresentParts() const {
  // A part index is a position in this list, not a part number. With an error part, the table and
  // plots 1 and 3 the list is -1, 0, 1, 3, so index 2 is plot 1. Plots also need m_plottable, so
  // none are present before a run has set it.
  std::vector<int> parts;
  if (m_errorPart != 0) parts.push_back(-1);
  if (m_parts[kTabularReport] != 0) parts.push_back(kTabularReport);
  for (int k = 1; k <= kPlotCount; ++k)
    if (m_parts[static_cast<size_t>(k)] != 0 && m_plottable != 0) parts.push_back(k);
  return parts;
}

uint16_t CIsothermReportType::GetPartCount() const { return static_cast<uint16_t>(PresentParts().size()); }

void CIsothermReportType::GetPartName(CStr& name, int partIndex) const {
  const std::vector<int> parts = PresentParts();
  if (partIndex < 0 || partIndex >= static_cast<int>(parts.size())) {
    name = Text(5488).Concat(CStr(u" Unknown"));
    return;
  }
  const int part = parts[static_cast<size_t>(partIndex)];
  if (part < 0)
    name = Text(5488).Concat(Text(3070));
  else if (part == kTabularReport)
    name = Text(5489);
  else
    name = Text(kPlotPartNames[part - 1]);
}

CReportDataItemBase* CIsothermReportType::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                                   CReportDataItemBase* after) {
  const std::vector<int> parts = PresentParts();
  // Returns the item it was given, so the caller's chain of page items stays intact for an index
  // that has no part.
  if (partIndex < 0 || partIndex >= static_cast<int>(parts.size())) return after;
  const int part = parts[static_cast<size_t>(partIndex)];
  if (part < 0) return BuildErrorReportItem(page, after);
  if (part == kTabularReport) return EmitTablePart(page, list, after);
  // Translates part order into the kind numbers of EmitPlotPart, which swap neighbours: parts 1 to
  // 5 give kinds 1, 0, 3, 2, 4.
  static constexpr int kKindOfPlot[kPlotCount] = {1, 0, 3, 2, 4};
  return EmitPlotPart(page, list, after, m_plots[static_cast<size_t>(part - 1)], kKindOfPlot[part - 1]);
}

// Looks at the overlay flag of all five plots, including those whose part is switched off.
bool CIsothermReportType::IsPerDataSet() const {
  for (const CPlotData& plot : m_plots)
    if (plot.GetFlag(kPlotOverlay) != 0) return true;
  return false;
}

// Run.

void CIsothermReportType::ClearRunState() {
  // Each run reports afresh: the texts and the memory of headings of earlier runs go.
  ClearErrors();
  m_sampleHeading = CStr();
  for (CStr& heading : m_overlayHeadings) heading = CStr();
  m_allClearText = CStr();
  m_errorPart = 0;
  m_failed.fill(0);
  m_plottable = 0;
}

void CIsothermReportType::AppendHeading(const GADList& list, uint32_t i) {
  // Data set 0 has a heading of its own; the remembered text keeps it from being written twice in
  // one run.
  if (i == 0) {
    const CStr text = Text(5422);
    if (text != m_sampleHeading) {
      AddError(text);
      m_sampleHeading = text;
    }
    return;
  }
  const CStr text = Text(5416).Concat(CompactName(*list.GetAt(i)));
  // Two overlays with the same compact file name share one heading. The 25 slots match the 26
  // possible data sets less the first.
  for (const CStr& heading : m_overlayHeadings)
    if (heading == text) return;
  AddErrorFromId(5417);
  AddError(text);
  for (CStr& heading : m_overlayHeadings)
    if (heading.IsEmpty()) {
      heading = text;
      break;
    }
}

// Steps 4 and 5 of a data set: false when it has no usable points.
bool CIsothermReportType::CheckDataSet(const GAD& set, uint32_t i) {
  // Relies on DoInitReport having filled this slot; the pointer is not tested.
  const SIsothermDataSet& record = *m_dataSets[i];
  const bool adsorption = IsBranchOn(kAdsorption);
  const bool desorption = IsBranchOn(kDesorption);
  bool negative = false;
  if (!record.relative.empty() && record.hasData) {
    const size_t n = record.relative.size();
    // The range of points tested for negative pressure starts as the whole isotherm and is
    // narrowed when just one branch is selected.
    size_t first = 0;
    size_t last = n - 1;
    if (adsorption && !desorption) {
      // 30 adsorption points give the range 0 to 29. A count of 0 is treated apart because
      // subtracting 1 would wrap around in unsigned arithmetic.
      last = record.adsorptionCount == 0 ? 0 : record.adsorptionCount - 1u;
    } else if (!adsorption && desorption) {
      // Too few points for a desorption curve count as no failure: the data set passes without any
      // text.
      if (record.desorptionCount < 2) return true;
      // Desorption points are taken from the end: 50 points with 20 of desorption give the range
      // 30 to 49.
      first = n >= record.desorptionCount ? n - record.desorptionCount : 0;
    }
    for (size_t k = first; k <= last && k < record.absolute.size(); ++k)
      negative = negative || record.absolute[k].first < 0;
  }
  if (record.adsorptionCount < 1 || !record.hasData) return false;
  CStr message;
  if (negative) message.Append(Text(5484));
  double shift = 0.0;
  const double compressibility = set.GetTopCompressibility(shift);
  // Written as a negated comparison so that a value that is not a number lands here too.
  if (!(compressibility > 0.0)) {
    message.Append(Text(5486));
  } else if (shift != 0.0) {
    const DTemperatureDifferenceCelcius difference(shift);
    if (!difference.DisplaysSame(0.0))
      message.Append(FormatId(5485, difference.FormatValue(), difference.GetUnitLabel()));
  }
  // The all-clear text is written once per run and leaves m_errorPart alone, so by itself it does
  // not bring up the error part; a real message does.
  if (message.IsEmpty()) {
    const CStr allClear = Text(5420);
    if (allClear != m_allClearText) {
      AddError(allClear);
      m_allClearText = allClear;
    }
  } else {
    AddError(message);
    m_errorPart = 1;
  }
  return true;
}

bool CIsothermReportType::DoInitReport(const GADList& list, uint16_t instanceCount) {
  ClearRunState();
  if (instanceCount == 0) {
    AddError(u"1056-  INTERNAL: no GADs in CIsothermReportType::DoPlotReport.");
    m_errorPart = 1;
    AddNoDataError();
    return false;
  }
  // Three limits apply: 28 instances and a list of 30 still give 26, the size of the fixed arrays.
  const uint32_t count = std::min<uint32_t>({instanceCount, list.GetCount(), kMaxDataSets});
  for (uint32_t i = 0; i < count; ++i) {
    const GAD& set = *list.GetAt(i);
    AppendHeading(list, i);
    // Has to come before CheckDataSet, which reads the record from this slot.
    m_dataSets[i] = std::make_unique<SIsothermDataSet>(set);
    const SIsothermDataSet& record = *m_dataSets[i];
    // Once set, it stays set for the run: one data set with a drawable branch is enough.
    // Adsorption counts as soon as it is selected, desorption needs at least 2 points.
    m_plottable = m_plottable || IsBranchOn(kAdsorption) || (IsBranchOn(kDesorption) && record.desorptionCount > 1);
    if (CheckDataSet(set, i)) continue;
    AddErrorFromId(8147);
    m_errorPart = 1;
    // The report cannot do without data set 0, so its failure ends the run. A failed overlay is
    // just marked in m_failed and the loop goes on.
    if (i == 0) {
      AddNotProducedError();
      return false;
    }
    m_failed[i] = 1;
  }
  bool anyPlot = false;
  bool overlayPlot = false;
  for (int k = 1; k <= kPlotCount; ++k) {
    if (m_parts[static_cast<size_t>(k)] == 0) continue;
    anyPlot = true;
    overlayPlot = overlayPlot || m_plots[static_cast<size_t>(k - 1)].GetFlag(kPlotOverlay) != 0;
  }
  if (anyPlot && m_plottable == 0) {
    AddError(u"1055-  INTERNAL: Neither the adsorption nor desorption isotherm is selected for plotting.");
    m_errorPart = 1;
  }
  // Scaling per area matters here only if an enabled plot shows overlays; each data set that
  // yields no factor is then named in the error part, except those already marked as failed.
  if (m_quantityBasis != kAsMeasured && overlayPlot) {
    AddErrorFromId(5417);
    for (uint32_t i = 0; i < list.GetCount() && i < kMaxDataSets; ++i) {
      double factor = 0.0;
      if (m_failed[i] != 0 || GetQuantityFactor(list, static_cast<int>(i), factor)) continue;
      AddError(Text(5483).Concat(CompactName(*list.GetAt(i))));
      m_errorPart = 1;
    }
  }
  return true;
}

bool CIsothermReportType::GetQuantityFactor(const GADList& list, int i, double& factor) const {
  factor = 0.0;
  if (m_quantityBasis == kAsMeasured) {
    factor = 1.0;
    return true;
  }
  const GAD* set = list.GetAt(static_cast<uint32_t>(i));
  if (!set) return false;
  // The area comes from the isotherm options stored with the data set itself. This type's basis
  // decides only whether to scale at all.
  const auto* own = dynamic_cast<const CIsothermReportType*>(set->FindReportType(kReportTypeId));
  if (!own) return false;
  double area = 0.0;
  // If the data set's own options use an entered area of 50, the factor is 1 / 50 = 0.02, even
  // when this report asks for the BET area.
  if (own->GetQuantityBasis() == kPerEnteredArea) {
    area = own->GetSurfaceArea().GetValue();
  } else if (own->GetQuantityBasis() == kPerBetArea) {
    const auto* bet = dynamic_cast<const CSurfaceAreaSource*>(set->FindReportType(CBETReportType::kReportTypeId));
    if (!bet) return false;
    area = bet->ComputeSurfaceArea(*set);
  } else {
    // A data set whose own options say as measured has no area to offer and so gets no factor.
    return false;
  }
  // An area that is not above 0 (or not a number) gives no factor: such a data set is not drawn as 0.
  if (!(area > 0.0)) return false;
  factor = 1.0 / area;
  return true;
}

double CIsothermReportType::GetAdsorbateMolarMass(const GADList& list, int i) const {
  const CAdsorptiveDataSubset* adsorptive = AdsorptiveOf(list.GetAt(static_cast<uint32_t>(i)));
  if (!adsorptive) return m_molarMass.GetValue();
  const double molarMass = adsorptive->GetMolarMass();
  const DAdsorbateMolWeight defaultMass;
  // A gas other than N2 with the default mass is taken as having no mass of its own, so the option
  // is used; N2 with the same mass keeps it.
  if (defaultMass.DisplaysSame(molarMass) && adsorptive->GetGasName() != CStr(u"N2")) return m_molarMass.GetValue();
  return molarMass;
}

void CIsothermReportType::CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const {
  // The converter writes the options it converts into this type.
  converter = std::make_unique<CIsothermOldConverter>(const_cast<CIsothermReportType&>(*this));
}

// Options lines.

CReportDataItemBase* CIsothermReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                         CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetDisplayName()), 75, 775);
  table->AddYesNoRow(7047, m_tableColumns[kTimeColumn] != 0);
  table->AddYesNoRow(7050, m_tableColumns[kIntervalColumn] != 0);
  bool anyPlot = false;
  // Goes by the part flags alone and not by m_plottable, so the options can be listed without a
  // run.
  for (int k = 1; k <= kPlotCount; ++k) anyPlot = anyPlot || m_parts[static_cast<size_t>(k)] != 0;
  if (anyPlot) {
    table->AddYesNoRow(7044, IsBranchOn(kAdsorption));
    table->AddYesNoRow(7045, IsBranchOn(kDesorption));
  }
  // An entered area takes two rows under the same label: first the value with its unit, then the
  // name of the basis.
  if (m_quantityBasis == kPerEnteredArea)
    table->AddTextRowById(7053, m_surfaceArea.FormatValue().Concat(CStr(u" ")).Concat(m_surfaceArea.GetUnitLabel()));
  const uint32_t basisText = m_quantityBasis == kPerEnteredArea ? 7058 : m_quantityBasis == kPerBetArea ? 7059 : 7060;
  table->AddTextRowByIds(7053, basisText);
  table->AddBlankRow();
  table->AddYesNoRow(7041, m_parts[kTabularReport] != 0);
  table->AddYesNoRow(7043, m_parts[kLinearRelativePlot] != 0);
  table->AddYesNoRow(7046, m_parts[kLogRelativePlot] != 0);
  table->AddYesNoRow(7051, m_parts[kLinearAbsolutePlot] != 0);
  table->AddYesNoRow(7055, m_parts[kWeightPercentPlot] != 0);
  CReportDataItemBase* last = table->PlaceAfter(after);
  for (int k = 1; k <= kPlotCount; ++k) {
    if (m_parts[static_cast<size_t>(k)] == 0) continue;
    // Each summary is placed after the previous item and becomes the new end, which keeps the
    // plots in part order and gives the caller the last item to continue from.
    last = m_plots[static_cast<size_t>(k - 1)].AppendAxisSummary(
        page, last, DPressureRel::Definition().units, DVolumeAds::Definition().units, Text(kPlotPartNames[k - 1]), true,
        true, options.ShowsHeadings());
  }
  return last;
}

void InstallIsothermReportType() {
  // The lambda captures nothing and builds a new object on each call, so reports made through the
  // factory share no options.
  InstallReportTypeFactory(CIsothermReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CIsothermReportType>(spec, hubMode);
  });
  RegisterIsothermReportDescription();
}
