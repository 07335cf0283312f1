// CHVMenu: the program's menu, whose command and menu-initialised events go through one event server.
#pragma once

#include "ui/fields/EventServer.h"

class CHVMenu {
 public:
  virtual ~CHVMenu() = default;
  CEventServer& GetEventServer() { return m_server; }
  void DispatchCommand(void* mainFrame, unsigned commandId) {
    m_server.Dispatch(mainFrame, kEventMenuCommand, static_cast<int>(commandId));
  }
  void DispatchMenuInit(void* mainFrame, unsigned menuId, void* menu = nullptr) {
    m_server.Dispatch(mainFrame, kEventMenuInit, static_cast<int>(menuId), 0, menu);
  }
  // Names used by callers elsewhere.
  void DispatchCommandEvent(void* mainFrame, unsigned commandId) { DispatchCommand(mainFrame, commandId); }
  void DispatchMenuEvent(void* mainFrame, unsigned menuId, void* menu = nullptr) {
    DispatchMenuInit(mainFrame, menuId, menu);
  }

 private:
  CEventServer m_server;
};
