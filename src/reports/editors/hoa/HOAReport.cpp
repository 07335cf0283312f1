/*
 * Keeps the isotherms, the isostere quantities and the part flags of the report, and works out one
 * result per quantity. The flags, isotherms and configuration are stored in the file; the results
 * are not, and come from Calculate. The graphs and printed parts read only those results, so
 * Calculate has to run after a change to the isotherms or the configuration. ImportLegacyState
 * fills the same members from an older state and leaves the calculation to later.
 */
#include "reports/editors/hoa/HOAReport.h"

#include <algorithm>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "reports/editors/hoa/HOAReportEditor.h"
#include "reports/editors/hoa/LegacyHoaState.h"
#include "reports/editors/notebook/NotebookDocument.h"

namespace {

constexpr uint32_t kPartNameIds[CHOAReport::kPartCount] = {7160, 7180, 7183};

}  // namespace

void CHOAReport::RegisterNotebookType() {
  RegisterNotebookSubsetType();
  CNotebookReportList* list = CNotebookReportList::Get();
  if (!list) list = &CNotebookReportList::Build();
  // The kind is looked up first, so repeated calls do not list it twice.
  if (!list->FindByReportTypeId(kReportTypeId)) list->Add(std::make_unique<CHOAReport>());
}

CHOAReport::CHOAReport(const CFileSpec& path, int hubMode) : CNotebookReport(path, hubMode) {
  // The defaults come before the file is read, so a file with nothing stored leaves a usable
  // report.
  SetDefaults();
  InitFromFile();
}

CHOAReport::CHOAReport(CCoordSubset* owner) : CNotebookReport(owner) {
  SetDefaults();
  InitFromFile();
}

CHOAReport::CHOAReport() { SetDefaults(); }

void CHOAReport::SetDefaults() {
  m_tableFlag = m_isostereGraphFlag = m_heatGraphFlag = 1;
  m_isotherms->SetDefaults();
  m_results.clear();
  // The defaults give ten quantities: the step is (0.001 - 0.0001) / 9 = 0.0001, so they run
  // 0.0001, 0.0002 and so on up to 0.001.
  SetQuantities(kDefaultLow, kDefaultHigh, kDefaultCount);
}

// The same calls serve loading and saving, so their order is the file layout; moving one would
// misread stored notebooks.
void CHOAReport::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_tableFlag);
  archive.Transfer(m_isostereGraphFlag);
  archive.Transfer(m_heatGraphFlag);
  archive.Transfer(*m_isotherms);
  // The count is stored in 16 bits. Capping it before the cast keeps a larger configuration from
  // wrapping to a small number.
  uint16_t count = static_cast<uint16_t>(std::min<size_t>(m_configuration.size(), UINT16_MAX));
  archive.Transfer(count);
  if (archive.IsLoading()) {
    // Both are emptied before the count is checked, so a damaged record leaves no quantities and
    // no results of the former state.
    m_configuration.clear();
    m_results.clear();
    // Each configuration record holds at least its version, quantity and exclusion count.
    if (!archive.IsGood() || !archive.CheckCount(count, 1 + 8 + 2)) return;
    // The list grows only once the count has been checked, so a damaged count cannot demand a
    // large block of memory.
    m_configuration.resize(count);
  }
  for (uint16_t i = 0; i < count && archive.IsGood(); ++i) archive.Transfer(m_configuration[i]);
}

std::unique_ptr<CNotebookReport> CHOAReport::CreateInOwner(CCoordSubset* owner) const {
  return std::make_unique<CHOAReport>(owner);
}

CHOAReportEditor* CHOAReport::OpenEditor(platform::win::Hwnd parent) {
  return new CHOAReportEditor(*this, parent, kOptionsTemplateId);
}

bool CHOAReport::OpenEditor(CContainer* container) {
  if (!container) return false;
  auto* editor = new CHOAReportEditor(*this, container, kOptionsTemplateId);  // the container's page
  return editor->GetSafeHwnd() != platform::win::kNoWindow;
}

bool CHOAReport::Calculate() {
  ClearErrors();
  m_results.clear();
  if (m_isotherms->GetCount() < 2) {
    AddErrorFromId(kTooFewIsothermsText);
    return false;
  }
  // The results keep the order of the configuration, one each, including those that turn out to
  // have no line.
  for (const NHOA::CIsostereConfig& config : m_configuration) m_results.push_back(config.MakeCalculation(*m_isotherms));
  // One fitted isostere makes the calculation a success; readers have to ask HasFit for each
  // result.
  if (std::any_of(m_results.begin(), m_results.end(), [](const auto& r) { return r->HasFit(); })) return true;
  AddErrorFromId(kNoIsostereText);
  return false;
}

void CHOAReport::SetQuantities(Configuration& configuration, double low, double high, int count) {
  count = std::clamp(count, 2, static_cast<int>(kMaxQuantities));
  // The count is at least 2 here, so the divisor is at least 1. From 1 to 2 with a count of 5 the
  // step is 0.25, giving 1, 1.25, 1.5, 1.75 and 2.
  const double step = (high - low) / (count - 1);
  configuration.clear();
  for (int i = 0; i < count; ++i) configuration.emplace_back(low + i * step);
}

std::pair<double, double> CHOAReport::GetQuantityRange() const {
  const double low = m_configuration.empty() ? 0.0 : m_configuration.front().GetQuantity();
  const double high = m_configuration.size() >= 2 ? m_configuration.back().GetQuantity() : kDefaultLow;
  return {low, high};
}

void CHOAReport::ImportLegacyState(const SLegacyHoaState& state) {
  // The quantities and files come first because the use flags below refer to both by position.
  m_configuration.clear();
  for (double q : state.m_quantities) m_configuration.emplace_back(q);
  CStr messages;
  for (const CFileSpec& file : state.m_files) {
    CStr message;
    m_isotherms->AddSampleFile(file, message);
    if (message.IsEmpty()) continue;
    messages.Append(message);
    // The message is not empty here, so it has a last character; the line break is added only
    // where it is lacking.
    if (message.Text().back() != u'\n') messages.AppendChar(u'\n');
  }
  if (!messages.IsEmpty()) ShowMessageBox(messages, nullptr, 2);
  m_tableFlag = static_cast<uint16_t>(state.m_tableFlag);
  m_isostereGraphFlag = static_cast<uint16_t>(state.m_isostereGraphFlag);
  m_heatGraphFlag = static_cast<uint16_t>(state.m_heatGraphFlag);
  const auto& isotherms = m_isotherms->GetIsotherms();
  // Flag text i belongs to isotherm i. When the counts differ, for instance after a refused file,
  // the pairing is no longer known and the exclusions are dropped.
  if (state.m_useFlags.size() != isotherms.size()) return;
  for (size_t i = 0; i < isotherms.size(); ++i) {
    const std::u16string& flags = state.m_useFlags[i].Text();
    // Each character stands for one quantity: "101" excludes this isotherm from the second
    // quantity only. Characters beyond the last quantity are ignored.
    for (size_t m = 0; m < flags.size() && m < m_configuration.size(); ++m)
      if (flags[m] == u'0') m_configuration[m].Exclude(isotherms[i]->GetIdentity());
  }
}

bool CHOAReport::IsPartEnabled(int part) const {
  switch (part) {
    case 0: return m_tableFlag != 0;
    case 1: return m_isostereGraphFlag != 0;
    case 2: return m_heatGraphFlag != 0;
    default: return false;
  }
}

CStr CHOAReport::GetPartName(int part) const {
  // A number outside the parts gives the report's type name instead of reading past the table.
  return CStr::CStrFromId(part >= 0 && part < kPartCount ? kPartNameIds[part] : kTypeNameId);
}
