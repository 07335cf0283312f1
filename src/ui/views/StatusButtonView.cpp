/*
 * Turns a table of entries into a row of buttons: the constructor measures each caption in the
 * dialog font, makes a button of that size and hands it to AddBarField, which lays the bar out
 * through this class's GetBarWidth.
 */
#include "ui/views/StatusButtonView.h"

#include <algorithm>

#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;

CStatusButtonView::CStatusButtonView(CHVViewFrame* frame, int width, int commandBase, const SStatusButtonEntry* table,
                                     int count, int kind)
    : CHVView(frame, win::Rect{0, 0, width, 3 * GetDialogTextMetrics().height}) {
  // A null table or a count below 1 leaves the view without buttons.
  if (table && count > 0) m_table.assign(table, table + count);
  win::WindowSystem& s = win::System();
  for (size_t i = 0; i < m_table.size(); ++i) {
    const SStatusButtonEntry& entry = m_table[i];
    const CStr caption = CStr::CStrFromId(static_cast<uint32_t>(entry.captionId));
    std::unique_ptr<win::DeviceContext> dc = s.GetDC(GetEditorWindow());
    dc->SelectFont(CreateDialogFont());
    const win::Size extent = dc->GetTextExtent(caption.View());
    // With commandBase 1000, an entry of command 0 and offset 3 issues 1003; one of command 57
    // issues 57.
    const uint32_t command =
        static_cast<uint32_t>(entry.command != 0 ? entry.command : commandBase + entry.commandOffset);
    const int id = kFirstButtonId + static_cast<int>(i);
    AddBarField(CHVMenuButtonField::Create(this, id, caption, win::Rect{0, 0, extent.cx + 8, extent.cy + 8},
                                           win::WS_CHILD | win::WS_VISIBLE, command),
                kind);
  }
}

int CStatusButtonView::GetMinimumWidth() const { return 115 * GetDialogTextMetrics().aveCharWidth; }

int CStatusButtonView::GetPreferredHeight() const {
  const win::TextMetrics& m = GetDialogTextMetrics();
  return 3 * m.height + m.externalLeading;
}

int CStatusButtonView::GetBarWidth(int clientWidth) const { return std::max(clientWidth, GetMinimumWidth()); }
