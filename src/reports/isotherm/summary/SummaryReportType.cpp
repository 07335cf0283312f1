// The summary type's identity, options and record, legacy conversion, row switching, options table and
// descriptions.
#include "reports/isotherm/summary/SummaryReportType.h"

#include <initializer_list>

#include "conditions/RecordBlock.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/LegacySummaryFlags.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

using S = CSummaryReportType;

// The rows each report type switches on.
struct SRowsOfType {
  int id;
  // The list only refers to its numbers. They live as long as the table below, so do not fill one
  // from a temporary.
  std::initializer_list<int> flags;
};
// Report types without an entry switch on nothing. Type 109 covers two models and so turns on four
// rows.
const SRowsOfType kRowsOfType[] = {
    {103, {S::kShowSinglePointArea, S::kShowBETArea}},
    {104, {S::kShowLangmuirArea}},
    {105, {S::kShowTPlotMicroporeArea, S::kShowTPlotExternalArea, S::kShowTPlotMicroporeVolume}},
    {106, {S::kShowBJHAdsArea, S::kShowBJHAdsPoreVolume, S::kShowBJHAdsAveragePoreWidth}},
    {107, {S::kShowBJHDesArea, S::kShowBJHDesPoreVolume, S::kShowBJHDesAveragePoreWidth}},
    {108, {S::kShowHKPoreVolume, S::kShowHKPoreWidth}},
    {109, {S::kShowDRArea, S::kShowDRVolume, S::kShowDAArea, S::kShowDAVolume}},
    {110, {S::kShowMPArea, S::kShowMPVolume, S::kShowMPPoreWidth}},
    {113, {S::kShowFreundlich}},
    {114, {S::kShowTemkin}},
    {116, {S::kShowAlphaS}},
    {118, {S::kShowDFTPoreSize}},
    {119, {S::kShowDFTSurfaceEnergy}},
    {120, {S::kShowDHAdsArea, S::kShowDHAdsPoreVolume, S::kShowDHAdsAveragePoreWidth}},
    {121, {S::kShowDHDesArea, S::kShowDHDesPoreVolume, S::kShowDHDesAveragePoreWidth}},
};

}  // namespace

CSummaryReportType::CSummaryReportType(CCoordSubset* owner) : CReportType(owner, 0) {
  // Named with its class because a virtual call in a constructor reaches only this class's version
  // anyway.
  CSummaryReportType::SetDefaults();
}

CSummaryReportType::CSummaryReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {
  CSummaryReportType::SetDefaults();
}

CSummaryReportType::~CSummaryReportType() = default;

// Every switch starts on, including the summary part. The version 1 path in SerializeMembers
// relies on this for rows that the legacy selection does not name.
void CSummaryReportType::SetDefaults() {
  m_flags.fill(1);
  m_singlePointAreaPressure = 0.0;
  m_adsPoreVolumePressure = m_desPoreVolumePressure = 0.95;
  m_adsPressureUsed = m_desPressureUsed = 0.95;
  for (CSummaryPassFail& entry : m_passFail) entry.SetDefaults();
}

CStr CSummaryReportType::GetDisplayName() const { return Text(6169); }
CStr CSummaryReportType::GetReportTitle() const { return Text(6200); }

// Every part carries the same name, so the index plays no role.
void CSummaryReportType::GetPartName(CStr& name, int /*partIndex*/) const { name = GetDisplayName(); }

// Record: version 11 holds every member. Older ones begin with the legacy header; version 1 holds only
// the part switch; the later members arrived with versions 3, 4, 5, 6, 7, 8, 9 and 11.
void CSummaryReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool loading = archive.IsLoading();
  // Saving ignores the version passed in and uses the current layout, so the version tests below
  // matter for loading older records.
  const uint8_t v = loading ? version : kCurrentVersion;
  // Without a readable legacy header the position of the members is unknown, so the archive is
  // marked failed before any switch is touched.
  if (v < 10 && !SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  // Transfers an inclusive range by flag number, so the numbering of the flags is part of the
  // stored layout. A flag inserted inside one of these ranges would shift everything after it in
  // existing records.
  const auto flags = [&archive, this](int from, int to) {
    for (int i = from; i <= to; ++i) archive.Transfer(m_flags[static_cast<size_t>(i)]);
  };
  const auto clear = [this](int from, int to) {
    for (int i = from; i <= to; ++i) m_flags[static_cast<size_t>(i)] = 0;
  };
  flags(kShowSummaryPart, kShowSummaryPart);
  // SetDefaults turns the part switch on again, so the value just read is kept aside and put back.
  // The row switches then come from the legacy selection, and nothing more is read.
  if (v == 1) {
    const uint16_t part = m_flags[kShowSummaryPart];
    SetDefaults();
    m_flags[kShowSummaryPart] = part;
    ApplyLegacySelection();
    return;
  }
  // The area pressure follows this switch from version 8 on. For older records it is derived from
  // the switch: off gives 0.3, on gives 0.0.
  flags(kShowSinglePointArea, kShowSinglePointArea);
  if (v >= 8)
    archive.Transfer(m_singlePointAreaPressure);
  else
    m_singlePointAreaPressure = m_flags[kShowSinglePointArea] == 0 ? 0.3 : 0.0;
  // The pressures in use start from the stored ones. This also runs when saving, so a differing
  // pressure in use is replaced then as well.
  m_singlePointAreaPressureUsed = m_singlePointAreaPressure;
  // The range stops at the adsorption pore volume because its pressure is stored directly behind
  // the switch; the desorption switch and pressure follow in the same way.
  flags(kShowBETArea, kShowSinglePointAdsPoreVolume);
  archive.Transfer(m_adsPoreVolumePressure);
  flags(kShowSinglePointDesPoreVolume, kShowSinglePointDesPoreVolume);
  archive.Transfer(m_desPoreVolumePressure);
  flags(kShowTPlotMicroporeVolume, kShowBJHDesAveragePoreWidth);
  m_adsPressureUsed = m_adsPoreVolumePressure;
  m_desPressureUsed = m_desPoreVolumePressure;
  // A version 2 record leaves these switches, and the two of version 4, at the value they had
  // before loading. The switches of versions 6, 7, 9 and 11 are instead cleared when the record is
  // older.
  if (v >= 3) flags(kShowFreundlich, kShowAlphaS);
  if (v >= 4) flags(kShowDFTPoreSize, kShowDFTSurfaceEnergy);
  if (v >= 6)
    flags(kShowNanoparticleSize, kShowNanoparticleSize);
  else
    clear(kShowNanoparticleSize, kShowNanoparticleSize);
  flags(kShowHKPoreVolume, kShowMPPoreWidth);
  // Entries read and write on the underlying stream, beside the archive. A failure is therefore
  // passed on with SetFail, and the test at the top of the next round stops the loop. Records
  // before version 5 hold no entries, so nothing is read for them and each entry gets its
  // defaults.
  for (CSummaryPassFail& entry : m_passFail) {
    if (!archive.IsGood()) return;
    if (v < 5) {
      entry.SetDefaults();
    } else if (loading) {
      if (!entry.ReadMembers(archive.GetInput())) archive.SetFail();
    } else if (!entry.WriteMembers(archive.GetOutput())) {
      archive.SetFail();
    }
  }
  // Rows unknown to an older record are switched off, so that loading it does not add rows to its
  // report.
  if (v >= 7)
    flags(kShowDHAdsArea, kShowDHDesAveragePoreWidth);
  else
    clear(kShowDHAdsArea, kShowDHDesAveragePoreWidth);
  if (v >= 9)
    flags(kShowDFTDualModel, kShowDFTDualModel);
  else
    clear(kShowDFTDualModel, kShowDFTDualModel);
  if (v >= 11)
    flags(kShowPorosity, kShowPorosity);
  else
    clear(kShowPorosity, kShowPorosity);
}

// One legacy choice drives a whole group of rows: the t-plot slot sets two areas and a volume
// together. Rows not listed keep their value, which is on after the defaults set by the version 1
// path.
void CSummaryReportType::ApplyLegacySelection() {
  const auto set = [this](int slot, std::initializer_list<int> members) {
    // Both conditions, included and selected, must hold for the group to be shown.
    const uint16_t on = LegacySummaryFlags::IsIncludedAndSelected(slot) ? 1 : 0;
    for (int member : members) SetFlag(member, on);
  };
  using L = LegacySummaryFlags;
  set(L::kBet, {kShowBETArea});
  set(L::kLangmuir, {kShowLangmuirArea});
  set(L::kTPlot, {kShowTPlotMicroporeArea, kShowTPlotExternalArea, kShowTPlotMicroporeVolume});
  set(L::kBjhAdsorption, {kShowBJHAdsArea, kShowBJHAdsPoreVolume, kShowBJHAdsAveragePoreWidth});
  set(L::kBjhOther, {kShowBJHDesArea, kShowBJHDesPoreVolume, kShowBJHDesAveragePoreWidth});
  set(L::kHorvathKawazoe, {kShowHKPoreVolume, kShowHKPoreWidth});
  set(L::kDubinin, {kShowDRArea, kShowDRVolume});
  set(L::kDubinin2, {kShowDAArea, kShowDAVolume});
  set(L::kMicroPore, {kShowMPArea, kShowMPVolume, kShowMPPoreWidth});
}

// Legacy converter.

COldSummaryReportConverter::COldSummaryReportConverter(CSummaryReportType& type) : m_type(type) {
  // ConvertKvxRecord sets none of these rows, so they stay off whatever the old record holds.
  for (int flag :
       {S::kShowFreundlich, S::kShowTemkin, S::kShowAlphaS, S::kShowDFTPoreSize, S::kShowDFTSurfaceEnergy,
        S::kShowNanoparticleSize, S::kShowHKPoreVolume, S::kShowHKPoreWidth, S::kShowDRArea, S::kShowDRVolume,
        S::kShowDAArea, S::kShowDAVolume, S::kShowMPArea, S::kShowMPVolume, S::kShowMPPoreWidth})
    type.SetFlag(flag, 0);
}

void COldSummaryReportConverter::ConvertKvxRecord(const CStr&, const CRecordBlock& record) {
  // A record without item 8372 changes no row; what the constructor switched off remains off.
  if (!record.Holds(8372, 1)) return;
  // Gives every row in the list the same state, on or off, so a row is also cleared when its item
  // says no.
  const auto set = [this](std::initializer_list<int> flags, bool on) {
    for (int flag : flags) m_type.SetFlag(flag, on ? 1 : 0);
  };
  set({S::kShowBETArea}, record.U8(8296) != 0);
  set({S::kShowLangmuirArea}, record.U8(8297) != 0);
  set({S::kShowSinglePointArea}, record.U8(8298) != 0);
  set({S::kShowTPlotMicroporeArea, S::kShowTPlotExternalArea, S::kShowTPlotMicroporeVolume}, record.U8(8299) != 0);
  // The BJH rows need this switch as well as their own bit in the branches: with the switch on, 1
  // shows adsorption, 2 desorption and 3 both. With the switch off neither is shown.
  const bool bjh = record.U8(8349) != 0;
  // Item 8334, read further down, is compared as a whole value instead of by bits: 1 shows the
  // adsorption pore volume, 2 the desorption one, and any other value neither.
  const uint8_t branches = record.U8(8372);
  set({S::kShowBJHAdsArea, S::kShowBJHAdsPoreVolume, S::kShowBJHAdsAveragePoreWidth}, bjh && (branches & 1) != 0);
  set({S::kShowBJHDesArea, S::kShowBJHDesPoreVolume, S::kShowBJHDesAveragePoreWidth}, bjh && (branches & 2) != 0);
  set({S::kShowSinglePointAdsPoreVolume}, record.U8(8334) == 1);
  set({S::kShowSinglePointDesPoreVolume}, record.U8(8334) == 2);
}

void CSummaryReportType::CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const {
  // The converter writes into this object although the method is const, hence the cast. Its
  // constructor already switches rows off, so merely creating one changes the settings, and it
  // must not be used on an object that is itself const.
  converter = std::make_unique<COldSummaryReportConverter>(const_cast<CSummaryReportType&>(*this));
}

// Row switching.

void CSummaryReportType::EnableSummaryRowsForReportType(int reportTypeId) {
  // Only switches rows on. Calls for several report types therefore add up, and an id that is not
  // in the table changes nothing.
  for (const SRowsOfType& rows : kRowsOfType)
    if (rows.id == reportTypeId)
      for (int flag : rows.flags) SetFlag(flag, 1);
}

void CSummaryReportType::SetAllSummaryRows(bool on) {
  // Starts at the first row flag, so flags with lower numbers keep their state.
  for (int flag = kShowSinglePointArea; flag < kFlagCount; ++flag) SetFlag(flag, on ? 1 : 0);
}

void CSummaryReportType::SetSinglePointRowFlag(int index, bool on) {
  // The position matches the index of SetSinglePointPressure: 0 adsorption volume, 1 desorption
  // volume, 2 area. Other indexes are ignored.
  static constexpr int kRows[] = {kShowSinglePointAdsPoreVolume, kShowSinglePointDesPoreVolume, kShowSinglePointArea};
  if (index >= 0 && index < 3) SetFlag(kRows[index], on ? 1 : 0);
}

// Sets the stored pressure and the one in use together, so the two agree at once. It does not
// touch the row switch; that is the job of SetSinglePointRowFlag.
void CSummaryReportType::SetSinglePointPressure(int index, double relativePressure) {
  if (index == 0) m_adsPoreVolumePressure = m_adsPressureUsed = relativePressure;
  if (index == 1) m_desPoreVolumePressure = m_desPressureUsed = relativePressure;
  if (index == 2) m_singlePointAreaPressure = m_singlePointAreaPressureUsed = relativePressure;
}

void CSummaryReportType::ResetSinglePointAreaPressure() {
  m_singlePointAreaPressure = m_singlePointAreaPressureUsed = 0.0;
}

// The base class gets every value first. Only indexes 0 and 1 are also taken as pore-volume
// pressures, so the area pressure cannot be changed this way.
void CSummaryReportType::SetReportValue(int index, double value) {
  CReportType::SetReportValue(index, value);
  if (index == 0 || index == 1) SetSinglePointPressure(index, value);
}

double CSummaryReportType::GetSinglePointPressureUsed(int index) const {
  // Any index other than 1 or 2 answers the adsorption pressure, negative ones included.
  return index == 1 ? m_desPressureUsed : index == 2 ? m_singlePointAreaPressureUsed : m_adsPressureUsed;
}

// Options table.

CReportDataItemBase* CSummaryReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                        CReportDataItemBase* after) {
  // Holds the item that the next table is placed after. Each call of the table helper moves it on,
  // so the order of the calls is the order on the page, and the caller gets the last table back to
  // continue from.
  CReportDataItemBase* last = after;
  const auto table = [&](uint32_t title, std::initializer_list<std::pair<uint32_t, int>> rows) {
    auto t = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                     SUnitAwareText(Text(title)), 75, 775);
    for (const auto& [label, flag] : rows) {
      t->AddYesNoRow(label, GetFlag(flag) != 0);
      // The pressure row appears directly under its pore volume, and only if that row is on.
      if (flag == kShowSinglePointAdsPoreVolume && GetFlag(flag) != 0)
        t->AddTextRowById(6129, DPressureRel(m_adsPoreVolumePressure).FormatWithUnit());
      if (flag == kShowSinglePointDesPoreVolume && GetFlag(flag) != 0)
        t->AddTextRowById(6129, DPressureRel(m_desPoreVolumePressure).FormatWithUnit());
    }
    last = t->PlaceAfter(last);
  };
  table(6083, {{6091, kShowSinglePointArea},
               {6092, kShowBETArea},
               {6093, kShowLangmuirArea},
               {6094, kShowTPlotMicroporeArea},
               {6095, kShowTPlotExternalArea},
               {6096, kShowBJHAdsArea},
               {6097, kShowBJHDesArea},
               {6116, kShowDHAdsArea},
               {6117, kShowDHDesArea}});
  table(6084, {{6098, kShowSinglePointAdsPoreVolume},
               {6099, kShowSinglePointDesPoreVolume},
               {6100, kShowTPlotMicroporeVolume},
               {6101, kShowBJHAdsPoreVolume},
               {6102, kShowBJHDesPoreVolume},
               {6118, kShowDHAdsPoreVolume},
               {6119, kShowDHDesPoreVolume}});
  table(6085, {{6103, kShowAveragePoreWidth},
               {6104, kShowBJHAdsAveragePoreWidth},
               {6105, kShowBJHDesAveragePoreWidth},
               {6120, kShowDHAdsAveragePoreWidth},
               {6121, kShowDHDesAveragePoreWidth}});
  table(6086, {{6124, kShowFreundlich},
               {6125, kShowTemkin},
               {6126, kShowAlphaS},
               {6127, kShowDFTPoreSize},
               {6128, kShowDFTSurfaceEnergy},
               {6106, kShowNanoparticleSize}});
  auto tests = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(Text(6163)), 75, 775);
  // All entries are listed, numbered from 1, so entry 0 is labelled 1.
  for (int i = 0; i < kPassFailCount; ++i) {
    const CSummaryPassFail& entry = PassFail(i);
    const CStr label = FormatStr(CStr(u"%1% %2%:"), Text(6163), i + 1);
    // A disabled entry still gets its row, with text 10349 in place of the name, and the loop
    // moves on before its limits.
    tests->AddTextRow(label, entry.m_enabled != 0 ? GetPassFailKindName(entry) : Text(10349));
    if (entry.m_enabled == 0) continue;
    const auto limit = [](const TFormattedNumeric<double>& stored) { return stored.FormatWithUnit(); };
    // A limit that is off shows neither value nor message, even if both are still stored.
    if (entry.m_upperLimitOn != 0) {
      tests->AddTextRowById(6131, limit(entry.m_upperLimit));
      tests->AddTextRowById(6132, entry.m_upperFailMessage);
    }
    if (entry.m_lowerLimitOn != 0) {
      tests->AddTextRowById(6133, limit(entry.m_lowerLimit));
      tests->AddTextRowById(6134, entry.m_lowerFailMessage);
    }
  }
  return tests->PlaceAfter(last);
}

// Descriptions.

bool RegisterSummaryReportDescription() {
  using NMeta::MakeMemberAccessor;
  using T = CSummaryReportType;
  // The index is captured by value, since the accessor is kept after this function and its loops
  // have ended.
  const auto flag = [](int index, TextFunction label) {
    return MakeMemberAccessor<T>(
        [index](const T& t) { return static_cast<int16_t>(t.GetFlag(index)); },
        NMeta::DescribeInt16Member(0, std::move(label), [](int16_t v) { return BoolToStr(v); }));
  };
  const auto kind = [](int k) { return GetPassFailKindLabel(k); };
  const auto text = [](uint32_t id) { return MakeTextFunctionFromId(id); };
  // Builds the label in the form of text 3514 followed by the two given texts in parentheses. The
  // helper captured by reference is used only during the call and is not carried into the
  // accessor.
  const auto pressure = [&text](auto getter, uint32_t a, uint32_t b) {
    return MakeMemberAccessor<T>(
        getter,
        NMeta::DescribeDoubleMember(0, MakeTextFunctionParen(text(3514), MakeTextFunctionJoin(text(a), text(b)))));
  };
  // The members are listed in the order SerializeMembers stores them, each pressure right behind
  // its switch.
  std::vector<NMeta::SMemberEntry> members{
      flag(T::kShowSummaryPart, NMeta::EmptyTextFunction()), flag(T::kShowSinglePointArea, kind(0)),
      pressure([](const T& t) { return t.m_singlePointAreaPressure; }, 8785, 8794)};
  // Kind 1 maps to kShowBETArea, kind 2 to the flag after it, and kind 7 to the sixth after it.
  // This holds only while the flags are numbered in the order of the kinds.
  for (int k = 1; k <= 7; ++k) members.push_back(flag(T::kShowBETArea + k - 1, kind(k)));
  members.push_back(pressure([](const T& t) { return t.m_adsPoreVolumePressure; }, 8786, 8765));
  members.push_back(flag(T::kShowSinglePointDesPoreVolume, kind(8)));
  members.push_back(pressure([](const T& t) { return t.m_desPoreVolumePressure; }, 8786, 8784));
  // The same mapping from kind 9, which belongs to kShowTPlotMicroporeVolume, up to kind 14, five
  // flags later.
  for (int k = 9; k <= 14; ++k) members.push_back(flag(T::kShowTPlotMicroporeVolume + k - 9, kind(k)));
  members.push_back(flag(T::kShowFreundlich, text(8799)));
  members.push_back(flag(T::kShowTemkin, text(8800)));
  members.push_back(flag(T::kShowAlphaS, text(8801)));
  members.push_back(flag(T::kShowDFTPoreSize, MakeTextFunctionParen(text(3607), text(3620))));
  members.push_back(flag(T::kShowDFTSurfaceEnergy, MakeTextFunctionParen(text(8803), text(3620))));
  members.push_back(flag(T::kShowNanoparticleSize, kind(15)));
  // From kShowHKPoreVolume on, the flags run in another order than the kinds, so this list gives
  // the kind for each position. Position 2 is kind 18, and positions 4 and 5 go back to kinds 16
  // and 17.
  static constexpr int kLaterKinds[] = {23, 24, 18, 19, 16, 17, 20, 21, 22};
  for (int i = 0; i < 9; ++i) members.push_back(flag(T::kShowHKPoreVolume + i, kind(kLaterKinds[i])));
  // Each accessor answers a pointer to the entry inside the report type, so no entry is copied and
  // the pointer is good only as long as that object lives. The label counts from 1.
  for (int i = 0; i < T::kPassFailCount; ++i)
    members.push_back(MakeMemberAccessor<T>(
        [i](const T& t) { return &t.PassFail(i); },
        NMeta::ThroughPointer<const CSummaryPassFail*>(NMeta::DescribeNestedRecord<CSummaryPassFail>(
            0, [i] { return FormatStr(CStr(u"%1% %2%"), CStr::CStrFromId(8783), i + 1); }))));
  // Needs the six flags from kShowDHAdsArea on to follow the order of kinds 25 to 30.
  for (int k = 25; k <= 30; ++k) members.push_back(flag(T::kShowDHAdsArea + k - 25, kind(k)));
  members.push_back(flag(T::kShowDFTDualModel, MakeTextFunctionParen(text(3607), text(8802))));
  members.push_back(flag(T::kShowPorosity, text(8822)));
  // Only the first call registers. Later calls build the member list again, but it is not used.
  static const bool kRegistered = NMeta::RegisterType<T>(text(3400), std::move(members));
  return kRegistered;
}

void InstallSummaryReportType() {
  // Lets a report type be created from its id and a file spec alone; the constructor fills in the
  // defaults.
  InstallReportTypeFactory(CSummaryReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CSummaryReportType>(spec, hubMode);
  });
  // Called here so that installing the type also makes its members available by description.
  RegisterSummaryReportDescription();
}
