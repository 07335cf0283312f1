/*
 * Shows application log items as desktop message boxes and turns the pressed button back into a
 * reply value. The installed callback uses the item's kind twice: first to choose buttons and
 * icon, then to translate the answer. A kind that maps to no box is answered as Yes or OK without
 * showing anything.
 */
#include "app/startup/MessageBoxPresenter.h"

#include "foundation/messages/UserMessage.h"
#include "platform/win/dialogs/MessageBox.h"
#include "platform/win/WindowSystem.h"
#include "security/log/LogUI.h"

namespace win = platform::win;

unsigned MessageBoxTypeOfKind(int32_t kind, bool exclamation) {
  const unsigned question = exclamation ? win::MB_ICONEXCLAMATION : win::MB_ICONQUESTION;
  switch (kind) {
    // MB_OK is 0 in the Windows API, so the icon bit keeps this kind apart from the 0 that means
    // no box.
    case kMessageBoxOk: return win::MB_OK | win::MB_ICONEXCLAMATION;
    case kMessageYesNo: return win::MB_YESNO | question;
    case kMessageYesNoCancel: return win::MB_YESNOCANCEL | question;
    case kMessageOkCancel: return win::MB_OKCANCEL | question;
    default: return 0;
  }
}

int32_t ReplyOfBoxAnswer(int32_t kind, int answer) {
  switch (answer) {
    case win::IDOK:
    case win::IDYES: return SMessageReply::kYesOrOk;
    case win::IDNO: return SMessageReply::kNo;
    case win::IDCANCEL: return SMessageReply::kCancel;
    default: return SafeDefaultReply(kind).value;
  }
}

void InstallMessageBoxPresenter() {
  CLogUI::SetBoxPresenter([](const CLogUI::SBox& box) -> int32_t {
    const unsigned type = MessageBoxTypeOfKind(box.kind, box.exclamation);
    if (type == 0) return SMessageReply::kYesOrOk;
    const std::u16string text(box.text.c_str());
    const std::u16string caption(CLogUI::GetApplicationName().c_str());
    const int answer =
        win::MessageBox(win::System().GetMainWindow(), text, caption, type | (box.topmost ? win::MB_TOPMOST : 0u));
    return ReplyOfBoxAnswer(box.kind, answer);
  });
}
