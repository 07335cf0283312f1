#include "ui/lists/ListCtrlField.h"

#include "platform/win/commoncontrols/HeaderControl.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "ui/dialogs/DialogFont.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }

// Header format flags of a bitmap at the right of the heading.
constexpr unsigned kHdfBitmapOnRight = 0x1000;
constexpr unsigned kHdfBitmap = 0x2000;

// The window layer's header draws its own sort arrows, as version 6 of the common controls does.
int DefaultVersionQuery() { return 6; }

std::function<int()>& VersionQuery() {
  static std::function<int()> query = DefaultVersionQuery;
  return query;
}
int g_version6 = -1;  // -1 until asked
}  // namespace

bool CHVListCtrlField::HasVersion6CommonControls() {
  if (g_version6 < 0) {
    const int major = VersionQuery() ? VersionQuery()() : -1;
    g_version6 = major > 5 ? 1 : 0;
  }
  return g_version6 == 1;
}

void CHVListCtrlField::SetCommonControlsVersionQuery(std::function<int()> query) {
  VersionQuery() = query ? std::move(query) : std::function<int()>(DefaultVersionQuery);
  g_version6 = -1;
}

CHVListCtrlField::CHVListCtrlField(int controlId, bool multipleSelection, CompareFunction compare)
    : CHVWindowField(controlId), m_compare(std::move(compare)), m_multipleSelection(multipleSelection) {
  HasVersion6CommonControls();
}

bool CHVListCtrlField::AttachToEditor(CHVEditorBase* editor) {
  bool attached = false;
  if (!AttachWindow(editor, &attached)) return false;
  if (!attached) return true;
  const Hwnd h = GetSafeHwnd();
  listview::SetExtendedStyle(h, listview::GetExtendedStyle(h) | LVS_EX_FULLROWSELECT);
  if (!m_multipleSelection) Sys().ModifyStyle(h, 0, LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  if (!HasVersion6CommonControls()) {
    m_upBitmap = kUpArrowBitmap;
    m_downBitmap = kDownArrowBitmap;
  }
  m_inputEnabled = IsEnabled();
  Sys().SetFont(h, CreateDialogFont());
  return true;
}

bool CHVListCtrlField::EnableNotify(bool notify) {
  CHVFieldSelChangedMixin::SetEnabled(notify);
  CHVFieldClickedMixin::SetEnabled(notify);
  return CHVField::EnableNotify(notify);
}

void CHVListCtrlField::OnKeyDownHook(unsigned, unsigned, unsigned) {}

int CHVListCtrlField::InsertColumnChars(int column, const CStr& heading, int widthInChars) {
  const Hwnd h = GetSafeHwnd();
  if (h == kNoWindow) return -1;
  const int letter = Sys().GetDC(h)->GetTextExtent(u"H").cx;
  return listview::InsertColumn(h, column, heading.Text(), widthInChars * letter, listview::LVCFMT_LEFT);
}

int CHVListCtrlField::Deselect(int index) {
  const Hwnd h = GetSafeHwnd();
  if (h == kNoWindow || listview::GetSelectedCount(h) == 0) return -1;
  if (index != -1) {
    listview::SetItemState(h, index, 0, listview::LVIS_SELECTED);
    return index;
  }
  for (int i = listview::GetNextItem(h, -1, listview::LVNI_SELECTED); i >= 0;
       i = listview::GetNextItem(h, i, listview::LVNI_SELECTED))
    listview::SetItemState(h, i, 0, listview::LVIS_SELECTED);
  return index;
}

void CHVListCtrlField::ClearHeaderMark(int column) {
  const Hwnd header = listview::GetHeader(GetSafeHwnd());
  unsigned fmt = header::GetItemFormat(header, column);
  if (HasVersion6CommonControls()) {
    fmt &= ~(header::HDF_SORTDOWN | header::HDF_SORTUP);
  } else {
    fmt &= ~(kHdfBitmap | kHdfBitmapOnRight);
    m_shownBitmap = 0;
  }
  header::SetItemFormat(header, column, fmt);
}

void CHVListCtrlField::ApplySort() {
  const Hwnd h = GetSafeHwnd();
  if (h == kNoWindow) return;
  const Hwnd header = listview::GetHeader(h);
  if (m_sortColumn >= 0) {
    unsigned fmt = header::GetItemFormat(header, m_sortColumn);
    if (HasVersion6CommonControls()) {
      fmt |= m_sortAscending ? header::HDF_SORTDOWN : header::HDF_SORTUP;
    } else {
      fmt |= kHdfBitmap | kHdfBitmapOnRight;
      m_shownBitmap = m_sortAscending ? m_downBitmap : m_upBitmap;
    }
    header::SetItemFormat(header, m_sortColumn, fmt);
  }
  listview::SetSelectedColumn(h, m_sortColumn);
  Sys().InvalidateRect(header, nullptr, true);
  if (m_sortColumn >= 0 && m_compare) {
    const LParam param = m_sortAscending ? m_sortColumn + 1 : -(m_sortColumn + 1);
    listview::SortItems(h, m_compare, param);
  }
}

void CHVListCtrlField::OnColumnClick(int column) {
  HasVersion6CommonControls();
  const bool canSort = m_compare && listview::GetItemCount(GetSafeHwnd()) >= 3;
  if (m_sortColumn >= 0) {
    ClearHeaderMark(m_sortColumn);
    if (!canSort) return;
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    ApplySort();
  } else if (canSort) {
    // Without a sort column set by the owner nothing is sorted; only the highlight is cleared.
    ApplySort();
  }
}

LResult CHVListCtrlField::WindowProc(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case kReflectBase + WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NmHdr*>(m.lParam);
      if (!hdr) return call.Default();
      switch (hdr->code) {
        case LVN_ITEMCHANGED: {
          const auto* nm = reinterpret_cast<const listview::NmListView*>(hdr);
          if (m_inputEnabled && (nm->uChanged & listview::LVIF_STATE) && (nm->uNewState & listview::LVIS_SELECTED))
            CHVFieldSelChangedMixin::Dispatch(static_cast<CHVField*>(this), kEventSelChanged, m_controlId, 0);
          return 0;
        }
        case NM_CLICK:
        case NM_RCLICK:
          if (m_inputEnabled)
            CHVFieldClickedMixin::Dispatch(static_cast<CHVField*>(this), kEventClicked, m_controlId, 0);
          return 0;
        case NM_DBLCLK:
          if (m_inputEnabled)
            CHVFieldClickedMixin::Dispatch(static_cast<CHVField*>(this), kEventDoubleClicked, m_controlId, 0);
          return 0;
        case LVN_COLUMNCLICK:
          if (m_inputEnabled) OnColumnClick(reinterpret_cast<const listview::NmListView*>(hdr)->iSubItem);
          return 0;
        default: return call.Default();
      }
    }
    case WM_SETFOCUS: {
      if (!m_inputEnabled) return 0;
      const LResult r = call.Default();
      OnSetFocus(HwndFrom(m.wParam));
      return r;
    }
    case WM_KILLFOCUS:
      if (!m_inputEnabled) return 0;
      OnKillFocus(HwndFrom(m.wParam));
      return call.Default();
    case WM_KEYDOWN: {
      const LResult r = call.Default();
      const auto l = static_cast<std::uintptr_t>(m.lParam);
      OnKeyDownHook(static_cast<unsigned>(m.wParam), LoWord(l), HiWord(l));
      return r;
    }
    default: return call.Default();
  }
}
