#include "app/startup/MessageBoxPresenter.h"

#include <algorithm>

#include "foundation/messages/UserMessage.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/Dialog.h"
#include "platform/win/WindowSystem.h"
#include "security/log/LogUI.h"

namespace win = platform::win;

namespace {

constexpr int kTextId = 100;
constexpr int kLineChars = 60;

class CBoxHandler : public win::WindowHandler {
 public:
  win::LResult OnMessage(const win::MessageCall& call) override {
    if (call.Msg() == win::WM_COMMAND) {
      const unsigned id = win::LoWord(call.msg.wParam);
      if (id == win::IDOK || id == win::IDCANCEL) {
        win::EndDialog(call.Window(), static_cast<int>(id));
        return 0;
      }
    }
    return call.Default();
  }
};

win::DialogTemplate BoxTemplate(const CLogUI::SBox& box) {
  const std::u16string text(box.text.c_str());
  const int lines =
      1 + static_cast<int>(std::count(text.begin(), text.end(), u'\n')) + static_cast<int>(text.size()) / kLineChars;
  const int height = std::min(200, 8 * lines);
  win::DialogTemplate t;
  t.caption = CLogUI::GetApplicationName().c_str();
  t.rect = win::DluRect{0, 0, 260, height + 40};
  win::DialogItemTemplate label;
  label.id = kTextId;
  label.className = win::kStaticClass;
  label.rect = win::DluRect{10, 10, 240, height};
  label.caption = text;
  t.items.push_back(label);
  const bool question = box.kind == kMessageOkCancel;
  win::DialogItemTemplate ok;
  ok.id = win::IDOK;
  ok.className = win::kButtonClass;
  ok.style = win::WS_VISIBLE | win::WS_TABSTOP | win::BS_DEFPUSHBUTTON;
  ok.rect = win::DluRect{question ? 150 : 200, height + 18, 50, 14};
  ok.caption = u"OK";
  t.items.push_back(ok);
  if (question) {
    win::DialogItemTemplate cancel = ok;
    cancel.id = win::IDCANCEL;
    cancel.style = win::WS_VISIBLE | win::WS_TABSTOP;
    cancel.rect.x = 204;
    cancel.caption = u"Cancel";
    t.items.push_back(cancel);
  }
  return t;
}

}  // namespace

void InstallMessageBoxPresenter() {
  CLogUI::SetBoxPresenter([](const CLogUI::SBox& box) -> int32_t {
    CBoxHandler handler;
    const int result = win::DialogBoxIndirect(BoxTemplate(box), win::System().GetMainWindow(), &handler);
    if (result == win::IDOK) return SMessageReply::kYesOrOk;
    if (result == win::IDCANCEL) return SMessageReply::kCancel;
    return SafeDefaultReply(box.kind);
  });
}
