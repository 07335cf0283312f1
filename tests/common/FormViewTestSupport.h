// Fixture of the form-view and data-editor tests: a main window, a frame, and a resource folder with
// the templates and texts the views are made from.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "platform/resources/Resources.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/views/ViewFrame.h"

namespace fvtest {

namespace win = platform::win;
using win::Hwnd;

// Templates: 4200 and 4201 with two tab-stop buttons each (100, 101 and 110, 111), 4202 without controls.
class FormViewTest : public testsupport::MainWindowTest {
 protected:
  // The order matters: the base fixture resets the user messages and creates the main window, the
  // files must exist before LoadFolder reads the folder, and the frame comes last because it opens
  // under that main window.
  void SetUp() override {
    MainWindowTest::SetUp();
    std::filesystem::create_directories(dir / "strings");
    std::filesystem::create_directories(dir / "dialogs");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the folder is loaded.
    std::ofstream(dir / "strings/t.tsv") << "1713\tFix the red field.\n1771\tNot measured.\n";
    std::ofstream(dir / "dialogs/t.xml") << "<dialogs>" << Template(4200, 100) << Template(4201, 110)
                                         << "<dialog id=\"4202\" caption=\"\" rect=\"0,0,60,20\" style=\"WS_CHILD\">"
                                            "<font face=\"MS Shell Dlg 2\" size=\"8\"/></dialog></dialogs>\n";
    std::filesystem::copy_file(ALDRANE_SOURCE_DIR "/resources/strings/units.tsv", dir / "strings/units.tsv");
    platform::resources::LoadFolder(dir.string());
    ASSERT_NE(frame = OpenPlainFrame(), nullptr);
  }
  // The window layer is reset while the test's resources are still loaded; then the project's own
  // resources replace them, so that later tests don't see this fixture's templates.
  void TearDown() override {
    MainWindowTest::TearDown();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  }
  // Template(4200, 100) gives button 100 at x 4 and button 101 at x 50; each is 40 wide, which
  // leaves a gap of 6.
  static std::string Template(int id, int firstControl) {
    auto control = [](int cid, int x, const char* caption) {
      return "<control id=\"" + std::to_string(cid) + "\" class=\"Button\" style=\"WS_TABSTOP\" rect=\"" +
             std::to_string(x) + ",4,40,14\" caption=\"" + caption + "\"/>";
    };
    // The captions are escaped for XML: "&amp;One" is read as "&One", which makes O the access
    // key.
    return "<dialog id=\"" + std::to_string(id) + "\" caption=\"\" rect=\"0,0,100,40\" style=\"WS_CHILD\">" +
           "<font face=\"MS Shell Dlg 2\" size=\"8\"/>" + control(firstControl, 4, "&amp;One") +
           control(firstControl + 1, 50, "T&amp;wo") + "</dialog>";
  }

  // Must stay declared before dir, which is initialised from its path.
  testsupport::TempFolder tmp{"formview-"};
  std::filesystem::path dir = tmp.Path();
  CHVViewFrame* frame = nullptr;
};

}  // namespace fvtest
