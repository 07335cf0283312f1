/*
 * Ends the remembered dialog in the destructor, after IsWindow confirms that the handle still
 * names a window.
 */
#include "reports/render/itemwin/ModalDlgManager.h"

#include "platform/win/dialogs/Dialog.h"
#include "platform/win/WindowSystem.h"

CModalDlgManager::~CModalDlgManager() {
  if (m_activeDialog != platform::win::kNoWindow && platform::win::System().IsWindow(m_activeDialog))
    platform::win::EndDialog(m_activeDialog, kEndedByOwner);
}
