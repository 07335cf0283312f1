/*
 * Shows an image item's picture in its window and on printed pages, and lets the user pick another
 * file. DrawImage serves both screen and paper: it takes a hold on the picture in the shared cache
 * at the first draw and keeps it for later ones. A change notice or the destructor gives that hold
 * back, so the next draw starts from the item's current path.
 */
#include "reports/render/itemwin/ReportImageWin.h"

#include "platform/picture/Picture.h"
#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/images/ReportImageData.h"
#include "reports/render/itemwin/PictureCache.h"
#include "ui/fileselect/FileSelector.h"

using namespace platform::win;

namespace {
constexpr unsigned kKeyF9 = 0x78;
}  // namespace

CReportImageWin::~CReportImageWin() { ReleasePicture(); }

void CReportImageWin::Attach(CReportDataItemBase* item) {
  CReportItemWindow::Attach(item);
  m_image = dynamic_cast<CReportImageData*>(item);
}

// Each Acquire is paired with one Release through m_holding. The path is kept from the time of the
// Acquire, because the item may name another file by now and the wrong entry would be released.
void CReportImageWin::ReleasePicture() {
  if (!m_holding) return;
  NPictureCache::Release(m_heldPath);
  m_holding = false;
  m_heldPath = CStr();
}

void CReportImageWin::OnDataChanged(int code) {
  DispatchChange(code);
  ReleasePicture();
  InvalidateWindow();
}

bool CReportImageWin::DrawImage(DeviceContext& dc, const Rect& target) {
  if (!m_image || m_image->GetKind() == CReportImageData::kNone) return false;
  // A bitmap whose file no longer holds its rows has turned the item to kind none.
  if (m_image->IsBitmap() && !m_image->GetBitmapBits()) return false;
  // The hold is taken even if Find then yields no picture; it lasts until ReleasePicture, so
  // repeated paints do not acquire again.
  if (!m_holding) {
    m_heldPath = m_image->GetPath();
    NPictureCache::Acquire(m_heldPath);
    m_holding = true;
  }
  const platform::picture::Picture* picture = NPictureCache::Find(m_heldPath);
  if (!picture) return false;
  dc.StretchPicture(target, picture->Pixels());
  return true;
}

Rect CReportImageWin::DrawToDC(DeviceContext& dc, int32_t pageIndex) {
  const SPagePlacement* part = FindPlacement(pageIndex);
  if (!part) return {};
  DrawImage(dc, part->area);
  // The area is reported even when DrawImage drew nothing, so the item still takes up its space.
  return part->area;
}

void CReportImageWin::ChooseImage() {
  if (!m_image) return;
  const CFileSpec file = SelectImageFile();
  if (file.IsEmpty()) return;
  // The item must hold the new file before the views are told, since they redraw from the item.
  m_image->LoadFile(file.GetFullPath());
  InvalidateWindow();
  m_image->NotifyViews(kChangeContent);
}

LResult CReportImageWin::OnItemMessage(const MessageCall& call) {
  WindowSystem& system = System();
  switch (call.Msg()) {
    case WM_PAINT:
      if (DeviceContext* dc = system.BeginPaint(GetHwnd())) {
        DrawImage(*dc, {0, 0, m_clientWidth, m_clientHeight});
        system.EndPaint(GetHwnd());
      }
      return 0;
    case WM_SIZE: {
      const auto width = static_cast<int32_t>(call.msg.lParam & 0xFFFF);
      const auto height = static_cast<int32_t>((call.msg.lParam >> 16) & 0xFFFF);
      if (width != m_clientWidth || height != m_clientHeight) {
        m_clientWidth = width;
        m_clientHeight = height;
        InvalidateWindow();
      }
      return call.Default();
    }
    case WM_KEYDOWN:
      if (call.msg.wParam == kKeyF9 && system.IsKeyDown(VK_SHIFT)) ChooseImage();
      return call.Default();
    case WM_RBUTTONUP: ChooseImage(); return call.Default();
    case WM_MOUSEMOVE: {
      const Hwnd focus = system.GetFocus();
      if (focus == GetHwnd() || system.IsChild(GetHwnd(), focus)) system.SetCursor(kArrowCursor);
      return call.Default();
    }
    default: return call.Default();
  }
}
