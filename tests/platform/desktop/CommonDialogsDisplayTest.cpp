// The desktop's font and open-file dialogs under an X server of the test's own, answered by xdotool as a
// user would: a font started on is taken with Return, Escape cancels, a typed file name is opened.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/XDisplay.h"
#include "platform/desktop/DesktopChoosers.h"

namespace {

using testsupport::OnPath;
using testsupport::Process;
namespace win = platform::win;

constexpr char kChildVariable[] = "ALDRANE_CHOOSER_DISPLAY_CHILD";

TEST(CommonDialogsDisplayTest, TheDesktopsDialogsAnswerUnderTheirOwnXServer) {
  if (OnPath("Xvfb").empty() || OnPath("xdotool").empty())
    GTEST_SKIP() << "Xvfb and xdotool are needed (tools/install-deps.sh installs them)";
  testsupport::RunChildTests("CommonDialogsDisplayChild.*", {std::string(kChildVariable) + "=1"}, ALDRANE_BINARY_DIR,
                             "common-dialogs-display.log");
}

class CommonDialogsDisplayChild : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "run by CommonDialogsDisplayTest on its own X server";
    platform::desktop::InstallDesktopChoosers();
  }
  void TearDown() override {
    win::SetChooseFontHandler({});
    win::SetChooseOpenFileHandler({});
  }
  // Beside the dialog's own loop: xdotool waits for the shown window of the title and focuses it, then
  // types the keys into the focus as the desktop's input. Join answers the exit codes, 0 0 when all went.
  class Answer {
   public:
    Answer(const std::string& title, std::vector<std::string> keys)
        : m_thread([this, title, keys = std::move(keys)] {
            const std::string log = ALDRANE_BINARY_DIR "/xdotool-choosers.log";
            Process focus({OnPath("xdotool"), "search", "--sync", "--onlyvisible", "--name", "^" + title + "$",
                           "windowfocus", "--sync", "%1"},
                          {}, log);
            m_codes.first = focus.Wait(20000);
            std::vector<std::string> args{OnPath("xdotool"), "key", "--delay", "60"};
            args.insert(args.end(), keys.begin(), keys.end());
            Process type(args, {}, log + ".keys");
            m_codes.second = type.Wait(20000);
          }) {}
    std::pair<int, int> Join() {
      m_thread.join();
      return m_codes;
    }

   private:
    std::pair<int, int> m_codes{-1, -1};
    std::thread m_thread;
  };
};

TEST_F(CommonDialogsDisplayChild, TheFontDialogReturnsTheChosenFontAndEscapeCancels) {
  win::FontChoice start;
  start.face = u"DejaVu Serif";
  start.height = -32;  // 16 points at 144 pixels per inch
  start.ppiY = 144;
  start.weight = 700;
  start.italic = true;
  start.escapement = 450;
  start.color = win::Rgb(200, 0, 0);

  Answer ok("Select Font", {"Return"});
  win::FontChoice chosen = start;
  const bool answered = win::ChooseFont(win::kNoWindow, chosen);
  EXPECT_EQ(ok.Join(), (std::pair{0, 0}));
  ASSERT_TRUE(answered);
  EXPECT_EQ(chosen.face, u"DejaVu Serif");
  EXPECT_EQ(chosen.height, -32);
  EXPECT_EQ(chosen.weight, 700);
  EXPECT_TRUE(chosen.italic);
  EXPECT_FALSE(chosen.underline);
  EXPECT_EQ(chosen.styleName, u"Bold Italic");
  EXPECT_EQ(chosen.escapement, 450);  // kept as given
  EXPECT_EQ(chosen.color, win::Rgb(200, 0, 0));

  Answer escape("Select Font", {"Escape"});
  win::FontChoice cancelled = start;
  EXPECT_FALSE(win::ChooseFont(win::kNoWindow, cancelled));
  EXPECT_EQ(escape.Join(), (std::pair{0, 0}));
  EXPECT_EQ(cancelled.face, start.face);
  EXPECT_EQ(cancelled.height, start.height);
}

TEST_F(CommonDialogsDisplayChild, TheOpenDialogOpensATypedFileOfItsFolder) {
  const std::filesystem::path folder = std::filesystem::path(ALDRANE_BINARY_DIR) / "choosers-display";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "logo.bmp") << "BM";
  win::OpenFileChoice choice;
  choice.title = u"Pick a Logo";
  choice.folder = folder.u16string();
  choice.filters = {{u"Pictures", u"*.EMF;*.BMP"}};
  Answer typed("Pick a Logo", {"l", "o", "g", "o", "period", "b", "m", "p", "Return"});
  const bool answered = win::ChooseOpenFile(win::kNoWindow, choice);
  EXPECT_EQ(typed.Join(), (std::pair{0, 0}));
  ASSERT_TRUE(answered);
  EXPECT_EQ(std::filesystem::path(choice.path), folder / "logo.bmp");
}

}  // namespace
