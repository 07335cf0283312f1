// The debug state report: inspectable objects register as items; a main-menu command writes every
// registered item's name and state to the debugger output.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "foundation/text/Str.h"

class CHVMenu;
struct zEvent;

// Base of every inspectable object (an additional base). Registers itself with the process-wide report
// when one exists and holds fewer than 100 items; leaves the list on destruction.
class CDebugShowStateItem {
 public:
  CDebugShowStateItem();
  CDebugShowStateItem(const CDebugShowStateItem& other);  // the copy is an item of its own
  CDebugShowStateItem& operator=(const CDebugShowStateItem&) { return *this; }
  virtual ~CDebugShowStateItem();

  virtual const CStr& GetName() const = 0;
  // Writes the item's state text; the base writes nothing.
  virtual void ShowState(std::ostream& out) const;
};

class CDebugShowState {
 public:
  static constexpr uint16_t kMaxItems = 100;

  // Binds the report to a menu command (code 7, first id = the command id, last id 0) on the menu's
  // event server; with no menu nothing is bound.
  CDebugShowState(unsigned commandId, CHVMenu* menu);
  ~CDebugShowState();  // takes its binding off the menu
  CDebugShowState(const CDebugShowState&) = delete;
  CDebugShowState& operator=(const CDebugShowState&) = delete;

  // Writes the report to the debugger output; the command is handled.
  bool OnShowStatus(zEvent* event);
  // The heading line, then for every item its name line and its state.
  std::string GetReport() const;

  bool Add(CDebugShowStateItem* item);
  void Remove(const CDebugShowStateItem* item);
  uint16_t GetCount() const { return m_count; }
  CDebugShowStateItem* GetItem(uint16_t index) const { return index < m_count ? m_items[index] : nullptr; }

  // The process-wide object, or null.
  static CDebugShowState* Instance();

 private:
  uint16_t m_count = 0;
  CDebugShowStateItem* m_items[kMaxItems] = {};
  CHVMenu* m_menu = nullptr;
};

// Creates the process-wide object unless one exists. The application calls it after the main menu is
// attached to the main frame, with that menu and command id 1262.
void CreateDebugShowState(unsigned commandId, CHVMenu* mainMenu);
void DeleteDebugShowState();
inline void CreateDebugState(unsigned commandId, CHVMenu* mainMenu) { CreateDebugShowState(commandId, mainMenu); }
inline void DeleteDebugState() { DeleteDebugShowState(); }

// The debugger output: standard error unless a sink is set (an empty one restores standard error).
using DebugOutputSink = std::function<void(const std::string& text)>;
void SetDebugOutputSink(DebugOutputSink sink);
void OutputDebugText(const std::string& text);
