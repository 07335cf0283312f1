/*
 * Shows a unit's log in a list box and turns box clicks, number text and comments into filter
 * changes and new entries. The fields write into the settings, Refresh builds the filter from them
 * and refills the list, and Save hands them to the saver. The filter is kept, because entries that
 * arrive later through the observer call are tested against it before they are put on top.
 */
#include "security/instlog/InstLogView.h"

#include <algorithm>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/win/controls/ListBoxControl.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/lists/ListBoxField.h"

namespace win = platform::win;
namespace listbox = platform::win::listbox;

namespace {

// The same number as kMaxLines, so a refill never overruns the list.
constexpr int kMaxListed = 1000;
constexpr int kCommentCategory = 2;

// One runner serves all views; it is empty until one is set.
CInstLogView::ReportRunner& Runner() {
  static CInstLogView::ReportRunner runner;
  return runner;
}

// Window rectangles come in screen coordinates, while moving a child needs those of its parent.
// Only the corner is converted; the size carries over.
win::Rect ChildRect(win::Hwnd parent, win::Hwnd child) {
  win::WindowSystem& s = win::System();
  const win::Rect screen = s.GetWindowRect(child);
  const win::Point topLeft = s.ScreenToClient(parent, {screen.left, screen.top});
  return {topLeft.x, topLeft.y, topLeft.x + screen.Width(), topLeft.y + screen.Height()};
}

}  // namespace

CInstLogView::CInstLogView(CHVViewFrame* frame, const CInstLogViewFactory& factory, const CInstLogViewSettings& stored,
                           SettingsSaver saver)
    : CHVFormView(frame, kTemplateId),
      m_log(factory.GetLog()),
      m_extraAction(factory.GetExtraAction()),
      m_numberColumn(factory.HasNumberColumn()),
      m_settings(stored),
      m_saver(std::move(saver)) {
  for (size_t i = 0; i < NInstLog::kViewBoxCount; ++i) {
    m_offered[i] = factory.IsOffered(i);
    // A box that is not offered is hidden, so a stored check mark would filter the list with no
    // way for the user to see or clear it.
    if (!m_offered[i]) m_settings.boxes[i] = 0;
    m_boxes[i] = Add(MakeCheckField(kFirstBoxId + static_cast<int>(i), &m_settings.boxes[i]));
    m_boxes[i]->ClickedEvents().Bind(this, kEventClicked, &CInstLogView::OnBoxClicked);
  }
  m_numberText = Add(MakeUniqueTextEditField(kNumberTextId, &m_settings.numberText, kTextLength));
  m_numberText->ChangedEvents().Bind(this, kEventValueChanged, &CInstLogView::OnNumberTextChanged);
  m_commentEdit = Add(MakeUniqueTextEditField(kCommentId, &m_comment, kTextLength));
  m_commentEdit->ChangedEvents().Bind(this, kEventTextEdited, &CInstLogView::OnCommentEdited);
  m_add = Add(MakeButtonField(kAddId));
  m_add->ClickedEvents().Bind(this, kEventClicked, &CInstLogView::OnAddClicked);
  CHVButtonField* report = Add(MakeButtonField(kReportId));
  report->ClickedEvents().Bind(this, kEventClicked, &CInstLogView::OnReportClicked);
  m_extra = Add(MakeButtonField(kExtraId));
  m_extra->ClickedEvents().Bind(this, kEventClicked, &CInstLogView::OnExtraClicked);
  m_list = Add(MakeUniqueListBoxField(kListId));
  AttachFields();

  for (size_t i = 0; i < NInstLog::kViewBoxCount; ++i) {
    m_boxes[i]->SetText(CStr::CStrFromId(2232 + static_cast<uint32_t>(i)));
    if (!m_offered[i]) m_boxes[i]->Hide();
  }
  if (m_offered[NInstLog::kNumberFilterBox]) {
    m_boxes[NInstLog::kNumberFilterBox]->EnableWhenChecked(m_numberText);
    m_boxes[NInstLog::kNumberFilterBox]->ApplyEnableRules();
  } else {
    m_numberText->Hide();
  }
  if (m_extraAction) {
    m_extra->SetText(factory.GetExtraLabel());
  } else {
    m_extra->Hide();
  }
  report->SetText(CStr::CStrFromId(2238));
  m_add->SetText(CStr::CStrFromId(2267));
  // There is no comment yet; OnCommentEdited enables the button once there is text.
  m_add->Disable();
  if (m_list->HasWindow()) listbox::SetTabStops(m_list->GetSafeHwnd(), {0, 96, m_numberColumn ? 176 : 160});
  Refresh();
  Layout();
  // Observing starts last, when the list and the filter are ready for OnNewEntry.
  if (m_log) m_log->AddObserver(this);
}

CInstLogView::~CInstLogView() {
  // Observing ends before the window is destroyed, so no new entry reaches a view that is being
  // taken down.
  if (m_log) m_log->RemoveObserver(this);
  DestroyViewWindow();
}

void CInstLogView::SetReportRunner(ReportRunner runner) { Runner() = std::move(runner); }

void CInstLogView::Save() {
  if (m_saver) m_saver(m_settings);
}

void CInstLogView::Refresh() {
  if (!m_list || !m_list->HasWindow()) return;
  win::WindowSystem& s = win::System();
  const win::Hwnd list = m_list->GetSafeHwnd();
  listbox::ResetContent(list);
  listbox::SetHorizontalExtent(list, 0);
  // Hidden while it fills, the list does not repaint for each of up to 1000 lines.
  s.ShowWindow(list, win::SW_HIDE);
  std::vector<NInstLog::TEventDescPtr> descs;
  if (m_log) m_log->ListEventDescs(descs);
  CStr error;
  m_filter = NInstLog::MakeViewFilter(m_settings.GetBoxes(), m_settings.numberText, descs, &error);
  if (!error.IsEmpty()) ShowMessageBox(FormatId(kPatternErrorId, error), nullptr, kSeverityNormal);
  if (m_log) {
    for (auto it = m_log->Iterate(kMaxListed, m_filter); !it->AtEnd(); it->Next())
      AddLine(NInstLog::FormatViewLine(it->Current(), m_numberColumn), false);
  }
  s.ShowWindow(list, win::SW_SHOW);
}

void CInstLogView::AddLine(const CStr& line, bool atTop) {
  if (!m_list || !m_list->HasWindow()) return;
  const win::Hwnd list = m_list->GetSafeHwnd();
  const int count = listbox::GetCount(list);
  if (count >= kMaxLines) {
    if (!atTop) return;
    // At 1000 lines the one at index 999 makes room for the new top line.
    listbox::DeleteString(list, count - 1);
  }
  m_list->InsertControlText(atTop ? 0 : -1, line);
  listbox::SetTopIndex(list, 0);
}

int CInstLogView::GetLineCount() const { return m_list ? m_list->GetItemCount() : 0; }

CStr CInstLogView::GetLine(int index) const { return m_list ? m_list->GetItemText(index) : CStr(); }

void CInstLogView::OnNewEntry(const NInstLog::SInstLogEntry& entry, bool /*copyToAppLog*/) {
  if (NInstLog::IsShownWhenNew(m_filter, entry)) AddLine(NInstLog::FormatViewLine(entry, m_numberColumn), true);
}

void CInstLogView::AddComment() {
  if (!m_commentEdit) return;
  // Brings the edit's current text into m_comment, to which the field is bound.
  m_commentEdit->CommitChange();
  if (m_comment.IsEmpty() || !m_log) return;
  NInstLog::SInstLogEntry entry;
  entry.desc = NInstLog::FindEventDesc(kCommentCategory, -1);
  // Without a registered description, the empty one would give category 0; the stored code keeps
  // the record in category 2.
  entry.storedCode = kCommentCategory;
  entry.text = m_comment;
  entry.time = CDateTime();
  // The log offers the entry to its observers, this view included, so the new line appears through
  // OnNewEntry. Adding it here as well would show it twice.
  m_log->WriteEntry(entry, true);
  m_comment.Empty();
  m_commentEdit->SetText(CStr());
  m_add->Disable();
}

bool CInstLogView::OnBoxClicked(zEvent* /*event*/) {
  // Every box is committed first, since Refresh reads all their states from the settings.
  for (CHVCheckField* box : m_boxes) box->CommitChange();
  Refresh();
  Save();
  return true;
}

bool CInstLogView::OnNumberTextChanged(zEvent* /*event*/) {
  m_numberText->CommitChange();
  // While the number filter is off, the text stays in the settings without a refill and goes out
  // with the next save.
  if (m_settings.boxes[NInstLog::kNumberFilterBox] == 0) return false;
  Refresh();
  Save();
  return true;
}

bool CInstLogView::OnCommentEdited(zEvent* /*event*/) {
  // Asks the edit itself, because m_comment changes only on a commit.
  m_add->Enable(!m_commentEdit->GetText().IsEmpty());
  return true;
}

bool CInstLogView::OnAddClicked(zEvent* /*event*/) {
  AddComment();
  return true;
}

bool CInstLogView::OnReportClicked(zEvent* /*event*/) {
  if (Runner()) Runner()(*this);
  return true;
}

bool CInstLogView::OnExtraClicked(zEvent* /*event*/) {
  if (m_extraAction) m_extraAction(*this);
  return true;
}

void CInstLogView::OnSizeChanged(int /*type*/, int /*cx*/, int /*cy*/) { Layout(); }

void CInstLogView::Layout() {
  const win::Hwnd view = GetEditorWindow();
  // Does nothing until both the view and the list have windows; the constructor calls it once they
  // are set up.
  if (view == win::kNoWindow || !m_list || !m_list->HasWindow()) return;
  win::WindowSystem& s = win::System();
  const win::Rect client = s.GetClientRect(view);
  const win::TextMetrics& metrics = GetDialogTextMetrics();
  const int line = metrics.height + metrics.externalLeading;
  const int c = metrics.aveCharWidth;
  // Top row: the shown boxes, then the number edit, spread over the width.
  std::vector<std::pair<CHVWindowField*, win::Rect>> top;
  // The fields keep their current size and are only moved, so repeated layouts do not change their
  // widths.
  for (size_t i = 0; i < NInstLog::kViewBoxCount; ++i)
    if (m_offered[i] && m_boxes[i]->HasWindow())
      top.emplace_back(m_boxes[i], ChildRect(view, m_boxes[i]->GetSafeHwnd()));
  if (m_offered[NInstLog::kNumberFilterBox] && m_numberText->HasWindow())
    top.emplace_back(m_numberText, ChildRect(view, m_numberText->GetSafeHwnd()));
  int widths = 0;
  for (const auto& field : top) widths += field.second.Width();
  const int n = static_cast<int>(top.size());
  // Margins of 10 on both sides make up the 20. Three fields of 100 in a width of 800 get a gap of
  // 240 and start at 10, 350 and 690, the last ending at 790. A single field would otherwise
  // divide by zero.
  const int gap = (client.Width() - widths - 20) / (n < 2 ? 1 : n - 1);
  int x = 10;
  int lastHeight = 0;
  for (const auto& [field, rect] : top) {
    s.MoveWindow(field->GetSafeHwnd(), {x, 20, x + rect.Width(), 20 + rect.Height()});
    x += rect.Width() + gap;
    lastHeight = rect.Height();
  }
  // Bottom row.
  const int bottom = client.Height() - 4 * line;
  const int height = 2 * line;
  // The -10 takes back a gap that only the extra button needs, so the rightmost button ends 10
  // before the edge either way. With a width of 800, c = 6 and no extra action, r is 618: the
  // comment spans 10 to 578, the add button 588 to 708 and the report button 718 to 790.
  const int extraWidth = m_extraAction ? 25 * c : -10;
  const int r = client.Width() - 32 * c - extraWidth;
  auto place = [&s](CHVWindowField* field, int left, int width, int y, int h) {
    if (field && field->HasWindow()) s.MoveWindow(field->GetSafeHwnd(), {left, y, left + width, y + h});
  };
  place(m_commentEdit, 10, r - 50, bottom, height);
  place(m_add, r - 30, 20 * c, bottom, height);
  // The report button is not kept as a member, so it is looked up by its id.
  place(dynamic_cast<CHVWindowField*>(FindFieldById(kReportId)), r - 20 + 20 * c, 12 * c, bottom, height);
  if (m_extraAction) place(m_extra, r - 10 + 32 * c, 25 * c, bottom, height);
  // The top row starts at 20 and another 20 separates it from the list: a last field 13 high puts
  // the list at 53.
  const int listTop = top.empty() ? 20 : lastHeight + 40;
  // The list ends 20 above the bottom row; in a very low view its height stops at 0 instead of
  // going negative.
  place(m_list, 10, client.Width() - 20, listTop, std::max(0, bottom - 20 - listTop));
}
