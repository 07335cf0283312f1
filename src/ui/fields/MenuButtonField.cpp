/*
 * Turns a button click into a main-window command and works out the pixel sizes frames use for
 * command buttons and captions. Create hands the field its editor and caption before making the
 * control, and OnClicked later posts the stored command id. The sizing functions share no state
 * with the button class.
 */
#include "ui/fields/MenuButtonField.h"

#include <algorithm>

#include "platform/win/controls/ButtonControl.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;

std::unique_ptr<CHVMenuButtonField> CHVMenuButtonField::Create(CHVEditorBase* editor, int controlId,
                                                               const CStr& caption, const win::Rect& rect,
                                                               uint32_t style, uint32_t commandId) {
  auto field = std::make_unique<CHVMenuButtonField>(controlId, commandId);
  field->SetEditorPointer(editor);
  field->StoreText(caption);
  const win::Hwnd parent = editor ? editor->GetEditorWindow() : win::kNoWindow;
  // Without an editor window the field is still returned, holding its caption but no control.
  if (parent != win::kNoWindow)
    field->CreateControl(win::kButtonClass, caption.Text(), style | win::WS_CHILD, rect, parent, controlId);
  return field;
}

void CHVMenuButtonField::OnClicked() {
  win::WindowSystem& s = win::System();
  // Posting returns at once, so the command runs after this click handler has finished.
  if (const win::Hwnd main = s.GetMainWindow(); main != win::kNoWindow)
    s.PostMessage(main, win::WM_COMMAND, win::MakeWParam(m_commandId, 0), 0);
}

win::Size GetCommandButtonSize(const CStr& caption) {
  const win::FontHandle font = CreateDialogFont();
  const int count = std::max(caption.GetLength(), 8);
  const std::u16string row(static_cast<size_t>(count), u'H');
  return win::Size{win::TextWidth(*font, row) + 8, GetDialogTextMetrics().height + 8};
}

int GetCaptionReserve(win::Hwnd window) {
  win::WindowSystem& s = win::System();
  const win::Rect outer = s.GetWindowRect(window);
  const win::Point clientTop = s.ClientToScreen(window, win::Point{0, 0});
  const int border = clientTop.x - outer.left;
  // Clearing the lowest bit rounds an odd distance down: border 8 and top 31 give 38 + 2 * (8 +
  // 30) = 114.
  const int top = (clientTop.y - outer.top) & ~1;
  return 38 + 2 * (border + top);
}

CStr FitPathCaption(const CFileSpec& path, const CStr& tail, int windowWidth, int reserve,
                    const std::function<int(const CStr&)>& measure) {
  const CStr suffix = tail.IsEmpty() ? CStr() : CStr(u" " + tail.Text());
  const CStr& full = path.GetFullPath();
  CStr caption(full.Text() + suffix.Text());
  if (measure(caption) + reserve < windowWidth) return caption;
  const int nameLength = path.GetFileName().GetLength();
  for (int n = full.GetLength() + 2; n > 0; --n) {
    const CStr shortened = path.GetCompactPath(n);
    // With an 8-character file name the search ends at a shortened path of 14 characters or fewer;
    // the name is then returned unmeasured and without the tail.
    if (shortened.GetLength() <= nameLength + 6) return path.GetFileName();
    caption = CStr(shortened.Text() + suffix.Text());
    if (measure(caption) + reserve < windowWidth) return caption;
  }
  return path.GetFileName();
}
