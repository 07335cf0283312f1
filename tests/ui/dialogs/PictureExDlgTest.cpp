/*
 * Runs the splash dialog on ticks supplied by the test and checks the recorded sound calls. The
 * dialog takes splash.gif and splash.wav from a folder, fits its window to the picture, and closes
 * when the animation ends or the picture is clicked. The input driver serves one tick each time
 * the modal loop needs input, so the tick count tells how long the dialog stayed open.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "common/PictureExTestSupport.h"
#include "platform/os/SoundPlayer.h"
#include "platform/win/dialogs/Dialog.h"
#include "ui/dialogs/PictureExDlg.h"

using namespace picturetest;
using namespace platform::win;
using platform::sound::SoundCall;

namespace {

class SplashDialogTest : public PictureExTest {
 protected:
  // Runs the dialog with a loop that serves the tick every 100 ms; answers the dialog's result and
  // counts the ticks it took (at most 50, then the loop runs out of input).
  int Run(CPictureExDlg& dlg) {
    ticks = 0;
    System().SetInputDriver([this] {
      // Ends the input, so a dialog that fails to close cannot hang the test.
      if (ticks == 50) return false;
      ++ticks;
      Tick();
      return true;
    });
    return dlg.RunModal();
  }
  int ticks = 0;
};

TEST_F(SplashDialogTest, PlaysTheSplashOnceAndCloses) {
  dir.Write("splash.gif", ReadFixture("three-frames.gif"));
  dir.Write("splash.wav", {});
  CPictureExDlg dlg(kNoWindow, dir.Folder());
  Hwnd picture = kNoWindow;
  Rect window;
  // The window exists only while RunModal is running, so its size and the picture's handle are
  // taken from an idle hook, once, as soon as they are there.
  System().AddIdleHook([&](long) {
    if (picture == kNoWindow && dlg.GetSafeHwnd() != kNoWindow) {
      picture = System().GetDlgItem(dlg.GetSafeHwnd(), CPictureExDlg::kPictureId);
      window = System().GetWindowRect(dlg.GetSafeHwnd());
    }
    return false;
  });
  EXPECT_EQ(Run(dlg), IDCANCEL);
  // The animation ended by itself, well below the limit of 50 ticks.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(window.Width(), 4);
  EXPECT_EQ(window.Height(), 4);
  EXPECT_FALSE(System().IsWindow(picture));
  EXPECT_EQ(platform::sound::RecordedCalls(),
            (std::vector<SoundCall>{{SoundCall::Kind::Play, dir.File("splash.wav")}, {SoundCall::Kind::Stop, {}}}));
}

TEST_F(SplashDialogTest, ClosesAtOnceWhenAFileIsMissingOrThePictureFails) {
  // The last case has both files, so SplashFilesExist answers true and it is the failed load that
  // must close the dialog.
  const struct {
    const char* what;
    bool gif, wav;
    std::vector<uint8_t> picture;
  } cases[] = {{"no files", false, false, {}},
               {"no sound", true, false, ReadFixture("three-frames.gif")},
               {"no picture", false, true, {}},
               {"picture that fails to load", true, true, {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}}};
  for (const auto& c : cases) {
    TempDir folder;
    if (c.gif) folder.Write("splash.gif", c.picture);
    if (c.wav) folder.Write("splash.wav", {});
    EXPECT_EQ(CPictureExDlg::SplashFilesExist(folder.Folder()), c.gif && c.wav) << c.what;
    CPictureExDlg dlg(kNoWindow, folder.Folder());
    EXPECT_EQ(Run(dlg), IDCANCEL) << c.what;
    // The dialog ended before its loop asked for any input.
    EXPECT_EQ(ticks, 0) << c.what;
    EXPECT_TRUE(platform::sound::RecordedCalls().empty()) << c.what;
  }
}

TEST_F(SplashDialogTest, AClickClosesTheSplashAndTheEndTellsNobody) {
  dir.Write("splash.gif", GifBuilder(2, 2).Frame(0, 0, 2, 2, 1, 100, 1).Frame(0, 0, 1, 1, 2, 100, 1).Bytes());
  dir.Write("splash.wav", {});
  CPictureExDlg dlg(kNoWindow, dir.Folder());
  CountingListener late;
  ticks = 0;
  System().SetInputDriver([&] {
    if (ticks == 50) return false;
    // The first turn is an ordinary tick; the second clicks instead, while the play is still
    // running.
    if (++ticks == 2) {
      dlg.Picture().AddNotify(&late);  // listens after the dialog
      System().Click(System().GetDlgItem(dlg.GetSafeHwnd(), CPictureExDlg::kPictureId));
    } else {
      Tick();
    }
    return true;
  });
  EXPECT_EQ(dlg.RunModal(), IDCANCEL);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(late.ends, 1);                  // the click told every listener once
  EXPECT_FALSE(dlg.Picture().IsPlaying());  // the picture's window is gone: the play stopped
  // Further ticks must not bring the listener a second end.
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_EQ(late.ends, 1);
}

}  // namespace
