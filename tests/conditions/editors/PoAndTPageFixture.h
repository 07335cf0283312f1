// A Po and temperature page of analysis conditions of a product with given capabilities, shown in
// the test's main window.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "../ConditionsFixtures.h"
#include "common/MainWindowTest.h"
#include "conditions/PoAndTDC.h"
#include "foundation/messages/UserMessage.h"

namespace conditionstest {

// Base for tests of one page class. Editor has to offer kTemplateId and a constructor taking the
// template, record, parent, file and entry-only flag. A test calls Make, adjusts the record if it
// needs to, and then calls Open.
template <typename Editor>
class PoAndTPageTest : public testsupport::MainWindowTest {
 protected:
  void TearDown() override {
    Close();
    record.reset();
    subset.reset();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  // Closes the page before dropping the record, because the page works on that record through a
  // plain pointer. The new record has no saturation gas.
  void Make(std::initializer_list<uint32_t> caps, uint16_t po, uint16_t temperature = kTempEntered) {
    Close();
    record.reset();
    subset = std::make_unique<CStubSubset>(caps);
    record = std::make_unique<PoAndTDC>(subset.get(), nullptr);
    record->m_poOption = po;
    record->m_temperatureOption = temperature;
  }
  // Replaces a page that is already open, so a test can open the same record again with other
  // settings.
  void Open(bool entryOnly = false, uint32_t templateId = Editor::kTemplateId) {
    Close();
    page = new Editor(templateId, record.get(), main, CFileSpec(), entryOnly);
  }
  // Clearing the pointer makes a second call harmless: the window is destroyed once.
  void Close() {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    page = nullptr;
  }
  platform::win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  bool Enabled(int id) const { return s.IsWindowEnabled(Control(id)); }
  bool Visible(int id) const { return s.IsWindowVisible(Control(id)); }
  CStr Text(int id) const { return CStr(s.GetWindowText(Control(id))); }

  std::unique_ptr<CStubSubset> subset;
  std::unique_ptr<PoAndTDC> record;
  Editor* page = nullptr;  // deleted with its window
};

}  // namespace conditionstest
