// The gas-adsorption user report type: its parts' configurations and record, the data sets and built-in
// results its scripts are handed, its options summary and its parts on the page.
#include "python/gasads/UDRGasType.h"

#include <array>
#include <utility>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "platform/win/WindowSystem.h"
#include "python/gasads/UDREditors.h"
#include "python/gasads/UDRGasScript.h"
#include "python/gasads/UDRInteractiveEditor.h"
#include "python/parts/UDRTrustCheck.h"
#include "python/results/UDRResultEmit.h"
#include "reports/framework/run/AttendedReportRun.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "ui/dialogs/DialogFont.h"

namespace NGasAds {

namespace {

// Text 3063 is also the title prefix in the script factory, so a part has the same label in its
// title, the options report and the member descriptions.
constexpr uint32_t kReportTitleText = 3040, kDisplayNameText = 3043, kPartLabelText = 3063, kPartTitleText = 3064,
                   kPartScriptText = 3065, kPartOverlaysText = 1896, kNoTemplateText = 1771;

// The built-in report types whose results a script may ask for, ordered by id.
struct SReportKey {
  // The id finds the report type. The key is both the word looked for in the script text and the
  // name its results get in ReportData.
  uint16_t id;
  const char16_t* key;
};
// Requests are collected, and the calculations run, in this order.
constexpr std::array<SReportKey, 9> kReportKeys = {{{103, u"bet"},
                                                    {105, u"tplot"},
                                                    {106, u"bjhads"},
                                                    {107, u"bjhdes"},
                                                    {108, u"hk"},
                                                    {118, u"dft"},
                                                    {120, u"dhads"},
                                                    {121, u"dhdes"},
                                                    {125, u"nldft"}}};

}  // namespace

// Assigning a fresh base object resets the base fields without naming them. A field added to
// SUDRConfig itself has to be reset here by hand, as the pressure range is.
void SUDRConfig::SetDefaults() {
  static_cast<SUDRConfigBase&>(*this) = SUDRConfigBase();
  pressureRange.SetDefaults();
}

// Record: selected, overlays, script id, title, then the pressure range's own record.
void SUDRConfig::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  // The same calls serve loading and saving, so their order is the stored format. Moving or
  // inserting one makes existing records unreadable.
  archive.Transfer(selected);
  archive.Transfer(includeOverlays);
  archive.Transfer(scriptId);
  archive.Transfer(title);
  archive.Transfer(pressureRange);
}

// The state goes to the base class first, because SetDefaults works on its configs and library.
// The call is qualified since a virtual call in a constructor would not reach a derived class
// anyway.
CUDRType::CUDRType(CCoordSubset* owner, int32_t optionKey)
    : CUserDefReportType(std::make_shared<SUDRState>()), CReportType(owner, optionKey) {
  CUDRType::SetDefaults();
}

CUDRType::CUDRType(const CFileSpec& path, int hubMode)
    : CUserDefReportType(std::make_shared<SUDRState>()), CReportType(path, hubMode, 0) {
  CUDRType::SetDefaults();
}

const std::shared_ptr<SUDRConfig>& CUDRType::GetConfig(int part) const {
  // Gives an index such as -1 a null pointer to refer to, as the function returns a reference and
  // a temporary would dangle.
  static const std::shared_ptr<SUDRConfig> kNone;
  return part >= 0 && part < kUDRPartCount ? GetGasState().configs[static_cast<size_t>(part)] : kNone;
}

void CUDRType::SetDefaults() {
  SUDRState& state = GetGasState();
  // Result holders may be missing and are tested, while the configs and the library are used
  // unchecked and so have to exist in any state.
  for (const std::shared_ptr<CUDRSubReport>& results : state.results)
    if (results) results->ClearResultEntries();
  for (const std::shared_ptr<SUDRConfig>& config : state.configs) config->SetDefaults();
  state.library->Clear();
  // Sets the report's own range to relative 0 to 1, matching what each part's config has just been
  // given.
  SetRange(0.0, 1.0, true);
  m_requests.clear();
}

// Record: version 2 the five part records and the library; version 1 the same after the legacy header.
void CUDRType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  // The legacy header is met on loading alone; saving writes the current version without it. If it
  // cannot be skipped the archive is marked as failed before any part is read, so the state keeps
  // its values.
  if (archive.IsLoading() && version < kCurrentVersion && !SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  SUDRState& state = GetGasState();
  for (const std::shared_ptr<SUDRConfig>& config : state.configs) archive.Transfer(*config);
  archive.Transfer(*state.library);
}

CStr CUDRType::GetDisplayName() const { return CStr::CStrFromId(kDisplayNameText); }
CStr CUDRType::GetReportTitle() const { return CStr::CStrFromId(kReportTitleText); }

// The result entries of the five parts, then the run's error list when it holds a text.
uint16_t CUDRType::GetPartCount() const {
  // The error list takes the index after the last entry: 7 entries and an error text give 8 parts,
  // with the errors at index 7.
  return static_cast<uint16_t>(CountAllResultEntries(*GetState()) + (HasErrorText() ? 1 : 0));
}

void CUDRType::GetPartName(CStr& name, int partIndex) const {
  // GetPartName and EmitPart use this same count as the border between result entries and the
  // error list, so the two have to change together.
  const size_t entries = CountAllResultEntries(*GetState());
  if (partIndex < 0)
    name = CStr();
  else if (static_cast<size_t>(partIndex) >= entries)
    name = GetDisplayName();
  else
    name = GetResultDisplayName(*GetState(), static_cast<size_t>(partIndex));
}

CReportDataItemBase* CUDRType::EmitPart(int partIndex, CReportPageData& page, const GADList& /*list*/,
                                        CReportDataItemBase* after) {
  // Returning the item passed in means nothing was placed, and the caller goes on from the same
  // position.
  if (partIndex < 0) return after;
  const size_t index = static_cast<size_t>(partIndex);
  if (index >= CountAllResultEntries(*GetState())) return HasErrorText() ? BuildErrorReportItem(page, after) : after;
  return EmitUserReportResult(*this, page, GetResultEntryAt(*GetState(), index), after);
}

bool CUDRType::DoInitReport(const GADList& list, uint16_t /*instanceCount*/) {
  // Errors of an earlier run go first, so that GetPartCount does not show them as a part of this
  // one.
  ClearErrors();
  const bool interactiveOnly = IsInteractive();
  CStr fileName;
  if (const GAD* first = list.GetAt(0)) fileName = first->GetSampleFileName();
  // A script that has not run under this account runs only with the user's consent.
  if (!ConfirmUserReportScripts(*GetState(), interactiveOnly, fileName,
                                CAttendedReportRun::IsAttended() || interactiveOnly, *this)) {
    // On refusal the results this run would have replaced are cleared, so old output is not taken
    // for new. An interactive run leaves the results of parts it does not show. Entry i of configs
    // and of results is the same part.
    const UDRPartConfigs configs = GetState()->GetPartConfigs();
    for (size_t i = 0; i < configs.size(); ++i)
      if (!interactiveOnly || configs[i]->shownInteractively != 0) GetState()->results[i]->ClearResultEntries();
    return false;
  }
  // The factory keeps references to the list and to this object, so it must not be used after
  // either is gone.
  auto factory = std::make_shared<SCreateGasScript>(list, *this);
  return RunUserReportParts(*this, *this, interactiveOnly, factory);
}

CHVEditor* CUDRType::MakeOptionsEditor(platform::win::Hwnd parent) {
  if (!GetDialogTemplateSize(kOptionsTemplateId).IsValid()) {
    ShowMessageBoxId(kNoTemplateText, nullptr, kSeverityNormal);
    return nullptr;
  }
  auto pressures = std::make_unique<CUDREditPressures>(*this, GetState()->GetPartConfigs());
  return new CUDREditor(kOptionsTemplateId, GetState(), *this, std::move(pressures), parent);  // owned by its window
}

// Testing the pointer and letting it go is no leak, since the editor belongs to its window.
bool CUDRType::CreateOptionsEditor(CWnd* /*parent*/) { return MakeOptionsEditor(platform::win::kNoWindow) != nullptr; }

int CUDRType::GetInteractivePart(int entry) const {
  const SUDRState& state = GetGasState();
  for (int part = 0; part < kUDRPartCount; ++part) {
    const SUDRConfig& config = *state.configs[static_cast<size_t>(part)];
    // The count-down comes last in the condition, so a part that does not qualify uses up no
    // entry. If parts 0, 2 and 3 qualify, entry 1 passes part 0, skips part 1 and returns 2. A
    // negative entry matches nothing and gives -1.
    if (config.selected != 0 && state.library->HasScript(config.scriptId) && entry-- == 0) return part;
  }
  return -1;
}

// Asks for entries until there is none, so the count follows the same rule as the mapping and
// cannot disagree with it.
int CUDRType::GetInteractiveEntryCount() const {
  int count = 0;
  while (GetInteractivePart(count) >= 0) ++count;
  return count;
}

// "Part n : User Defined", or the part's own title before the type's name.
CStr CUDRType::GetInteractiveEntryName(int entry) const {
  const int part = GetInteractivePart(entry);
  // Past this test the part index is valid, which the dereference of its config below relies on.
  if (part < 0) return CStr();
  return SCreateGasScript::MakeTitlePrefix(*GetConfig(part), part).Concat(GetDisplayName());
}

// The dialog works on the shared state, and its pressure editor on the configs of all parts, not
// just the one shown.
bool CUDRType::EditPart(platform::win::Hwnd parent, int part) {
  auto pressures = std::make_unique<CUDREditPressures>(*this, GetState()->GetPartConfigs());
  CUDRDlg dialog(parent, kPartTemplateId, part, GetState(), nullptr, std::move(pressures), true);
  return dialog.RunModal();
}

bool CUDRType::EditOptionsModal(CWnd* /*parent*/, int32_t part) {
  return EditPart(platform::win::System().GetMainWindow(), part);
}

void CUDRType::SetReportPressureRange(const SReportPressureRange& range) {
  // The base class has to take the range first, as the next line reads it back to hand it to the
  // parts.
  CReportType::SetReportPressureRange(range);
  SetAllPartPressureRanges(GetPressureRange());
}

void CUDRType::SetAllPartPressureRanges(const CPressureRange& range) {
  // Each part gets its own copy, which overwrites a range set for that part alone, whether or not
  // the part is selected.
  for (const std::shared_ptr<SUDRConfig>& config : GetGasState().configs) config->pressureRange.CopyFrom(range);
}

uint32_t CUDRType::GetPartDataSetCount(const GADList& list, int part) const {
  const std::shared_ptr<SUDRConfig>& config = GetConfig(part);
  if (!config || config->selected == 0 || list.GetCount() == 0) return 0;
  // An interactive run goes by its per-data-set setting and ignores the part's overlay flag. With
  // 4 data sets the script gets 4 or 1.
  const bool overlays = IsInteractive() ? IsInteractivePerDataSet() : config->includeOverlays != 0;
  return overlays ? list.GetCount() : 1;
}

// Has to finish before the scripts are created, as each copies m_requests and the computed results
// in its constructor.
void CUDRType::PrepareReportData(const GADList& list) {
  m_requests.clear();
  const SUDRState& state = GetGasState();
  for (const SReportKey& entry : kReportKeys) {
    const CStr key(entry.key);
    for (const std::shared_ptr<SUDRConfig>& config : state.configs) {
      if (IsInteractive() && config->shownInteractively == 0) continue;
      if (!state.library->HasScript(config->scriptId)) break;
      if (state.library->ScriptMentions(config->scriptId, key)) {
        // One mention is enough, so the search for this key stops here. If two scripts use bet and
        // one of them hk, the requests are {103, bet} and {108, hk}, and each calculation runs
        // once.
        m_requests.emplace_back(entry.id, key);
        break;
      }
    }
  }
  const GAD* first = list.GetAt(0);
  // With no data set the requests stay listed but nothing is calculated.
  if (!first) return;
  for (const auto& [id, key] : m_requests) {
    CReportType* type = first->FindReportType(id);
    // Running this type from here would start the user report again from within itself.
    if (!type || type == this) continue;
    // The built-in calculations' failures are theirs alone: nothing goes to their error lists.
    type->SetCollectErrors(false);
    type->DoInitReport(list, static_cast<uint16_t>(list.GetCount()));
    // Collecting goes back on at once, so that the type's own later run reports its errors.
    type->SetCollectErrors(true);
  }
}

// The report's block of the options report: each part, whether it runs, and a chosen part's title, script
// and overlays.
CReportDataItemBase* CUDRType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                              CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetReportTitle()), 75, 775);
  const SUDRState& state = GetGasState();
  for (int part = 0; part < kUDRPartCount; ++part) {
    const SUDRConfig& config = *state.configs[static_cast<size_t>(part)];
    table->AddYesNoRowText(FormatId(kPartLabelText, part + 1), config.selected != 0);
    if (config.selected != 0) {
      table->AddTextRowById(kPartTitleText, config.title);
      // The config holds just the script's id; the name comes from the library.
      table->AddTextRowById(kPartScriptText, state.library->GetScriptName(config.scriptId));
      table->AddYesNoRow(kPartOverlaysText, config.includeOverlays != 0);
    }
    table->AddBlankRow();
  }
  return table->PlaceAfter(after);
}

bool RegisterUDRTypeDescriptions() {
  using NMeta::MakeMemberAccessor;
  // The static initialiser runs once, so further calls return the stored result without
  // registering again.
  static const bool kRegistered = [] {
    // Members are listed in the order SUDRConfig::SerializeMembers transfers them; keep the two
    // lists in step.
    std::vector<NMeta::SMemberEntry> config{
        MakeMemberAccessor<SUDRConfig>([](const SUDRConfig& c) { return c.selected; },
                                       NMeta::DescribeInt32Member(0, TextOf(3635))),
        MakeMemberAccessor<SUDRConfig>([](const SUDRConfig& c) { return c.includeOverlays; },
                                       NMeta::DescribeInt16Member(0, TextOf(3637))),
        MakeMemberAccessor<SUDRConfig>([](const SUDRConfig& c) { return static_cast<int32_t>(c.scriptId); },
                                       NMeta::DescribeInt32Member(0, TextOf(3464))),
        MakeMemberAccessor<SUDRConfig>([](const SUDRConfig& c) { return c.title; },
                                       NMeta::DescribeTextMember(0, TextOf(3450))),
        MakeMemberAccessor<SUDRConfig>([](const SUDRConfig& c) { return &c.pressureRange; },
                                       NMeta::ThroughPointer<const CPressureRange*>(
                                           NMeta::DescribeNestedRecord<CPressureRange>(0, TextParen(3566, 3514))))};
    NMeta::RegisterType<SUDRConfig>(TextOf(3062), std::move(config));
    std::vector<NMeta::SMemberEntry> state;
    // The index is captured by value because the accessor is called long after the loop has ended.
    // Index 0 is labelled as part 1.
    for (size_t i = 0; i < kUDRPartCount; ++i)
      state.push_back(MakeMemberAccessor<SUDRState>(
          [i](const SUDRState& st) { return static_cast<const SUDRConfig*>(st.configs[i].get()); },
          NMeta::ThroughPointer<const SUDRConfig*>(NMeta::DescribeNestedRecord<SUDRConfig>(
              0, MakeTextFunctionIdInt(kPartLabelText, static_cast<int32_t>(i + 1))))));
    // The library follows the parts, as in the stored record.
    state.push_back(MakeMemberAccessor<SUDRState>(
        [](const SUDRState& st) { return static_cast<const CUDRScripts*>(st.library.get()); },
        NMeta::ThroughPointer<const CUDRScripts*>(NMeta::DescribeNestedRecord<CUDRScripts>(0, TextOf(3641)))));
    NMeta::RegisterType<SUDRState>(TextOf(3564), std::move(state));
    return NMeta::RegisterType<CUDRType>(
        TextOf(3424),
        {MakeMemberAccessor<CUDRType>(
            [](const CUDRType& t) { return static_cast<const SUDRState*>(&t.GetGasState()); },
            NMeta::ThroughPointer<const SUDRState*>(NMeta::DescribeNestedRecord<SUDRState>(0, TextOf(3564))))});
  }();
  return kRegistered;
}

void InstallUDRType() {
  RegisterUDRTypeDescriptions();
  SReportTypeFaces faces;
  // Starts from the faces already installed, so that replacing the window function does not lose
  // the others.
  if (const SReportTypeFaces* installed = FindReportTypeFaces(CUDRType::kReportTypeId)) faces = *installed;
  faces.window = OpenUDRInteractiveEditor;
  InstallReportTypeFaces(CUDRType::kReportTypeId, std::move(faces));
  // Types made here stand on their own with a file spec, while CreateInOwner makes those that
  // belong to a subset.
  InstallReportTypeFactory(CUDRType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CUDRType>(spec, hubMode);
  });
}

}  // namespace NGasAds
