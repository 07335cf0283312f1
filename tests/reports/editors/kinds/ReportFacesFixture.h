// The fixture of a report type's option page tested headless on the resource module's templates: the
// installed faces, the type with its defaults, the pages made (destroyed at the end), the item data and
// texts of a list, and a file subsystem whose user is restricted.
#pragma once

#include <string>
#include <vector>

#include "common/DefaultObjectFileSubsystem.h"
#include "common/MainWindowTest.h"
#include "platform/resources/Resources.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "ui/lists/ListBoxBase.h"

namespace report_faces_test {

class RestrictedFileSubsystem : public CDefaultObjectFileSubsystem {
 public:
  RestrictedFileSubsystem() : CDefaultObjectFileSubsystem(nullptr) {}
  bool IsRestrictUser() const override { return true; }
};

inline std::vector<int> Values(CHVListBoxBase& list) {
  std::vector<int> out;
  for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemValue(i));
  return out;
}

inline std::vector<std::string> Texts(CHVListBoxBase& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i).ToUtf8());
  return out;
}

template <typename TType, typename TPage>
class TReportFacesTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallReportEditorFaces();
    type.SetDefaults();
  }
  void TearDown() override {
    for (platform::win::Hwnd h : windows)
      if (s.IsWindow(h)) s.DestroyWindow(h);
    MainWindowTest::TearDown();
  }
  TPage* Page() {
    auto* page = dynamic_cast<TPage*>(type.MakeOptionsEditor(main));
    if (page) windows.push_back(page->GetSafeHwnd());
    return page;
  }
  bool Enabled(CHVEditor& page, int id) const { return s.IsWindowEnabled(s.GetDlgItem(page.GetSafeHwnd(), id)); }

  TType type{nullptr};
  std::vector<platform::win::Hwnd> windows;
};

}  // namespace report_faces_test
