/*
 * Collects the state of registered objects into one text and sends it to the debug output. Items
 * add and remove themselves through the process-wide pointer in their constructor and destructor,
 * so an item made before CreateDebugShowState is not listed. The menu command leads to
 * OnShowStatus, which builds the report and passes it to the sink, or to standard error when none
 * is set.
 */
#include "ui/dialogs/DebugShowState.h"

#include <cstdio>
#include <sstream>

#include "ui/fields/EventServer.h"
#include "ui/fields/Menu.h"

namespace {

CDebugShowState* g_debugShowState = nullptr;

// Kept inside a function so that it is constructed on first use, whatever the start order of other
// static objects.
DebugOutputSink& Sink() {
  static DebugOutputSink sink;
  return sink;
}

}  // namespace

CDebugShowStateItem::CDebugShowStateItem() {
  if (g_debugShowState) g_debugShowState->Add(this);
}

CDebugShowStateItem::CDebugShowStateItem(const CDebugShowStateItem&) : CDebugShowStateItem() {}

CDebugShowStateItem::~CDebugShowStateItem() {
  if (g_debugShowState) g_debugShowState->Remove(this);
}

void CDebugShowStateItem::ShowState(std::ostream&) const {}

CDebugShowState::CDebugShowState(unsigned commandId, CHVMenu* menu) : m_menu(menu) {
  if (m_menu) m_menu->GetEventServer().Bind(this, kEventMenuCommand, &CDebugShowState::OnShowStatus, commandId, 0);
}

CDebugShowState::~CDebugShowState() {
  if (m_menu) m_menu->GetEventServer().RemoveBindings(this, kEventMenuCommand);
}

// The list does not own its items. An item refused because the list is full still works but is
// missing from the report, and its later Remove finds nothing.
bool CDebugShowState::Add(CDebugShowStateItem* item) {
  if (m_count >= kMaxItems) return false;
  m_items[m_count++] = item;
  return true;
}

void CDebugShowState::Remove(const CDebugShowStateItem* item) {
  for (uint16_t i = 0; i < m_count; ++i) {
    if (m_items[i] != item) continue;
    // Closes the gap and keeps the order of registration: removing index 1 of three moves the item
    // at 2 to 1, clears slot 2 and leaves a count of 2.
    for (uint16_t j = i + 1; j < m_count; ++j) m_items[j - 1] = m_items[j];
    m_items[--m_count] = nullptr;
    return;
  }
}

std::string CDebugShowState::GetReport() const {
  std::ostringstream out;
  out << "CDebugShowState::OnShowStatus\n";
  for (uint16_t i = 0; i < m_count; ++i) {
    out << m_items[i]->GetName().GetAnsi() << '\n';
    m_items[i]->ShowState(out);
  }
  return out.str();
}

bool CDebugShowState::OnShowStatus(zEvent*) {
  OutputDebugText(GetReport());
  return true;
}

CDebugShowState* CDebugShowState::Instance() { return g_debugShowState; }

void CreateDebugShowState(unsigned commandId, CHVMenu* mainMenu) {
  if (!g_debugShowState) g_debugShowState = new CDebugShowState(commandId, mainMenu);
}

void DeleteDebugShowState() {
  CDebugShowState* state = g_debugShowState;
  // Cleared before the delete, so that nothing reaches the object through the pointer while it is
  // being destroyed.
  g_debugShowState = nullptr;
  delete state;
}

void SetDebugOutputSink(DebugOutputSink sink) { Sink() = std::move(sink); }

void OutputDebugText(const std::string& text) {
  if (Sink()) {
    Sink()(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}
