/*
 * Checks CPictureEx against small GIFs, built in memory or read from fixtures, and against a JPEG
 * file. The usual path is Load, then Draw, which shows the first frame and starts the play, then
 * Tick, which moves the time on so that the next frame is drawn over the surface. SurfaceText
 * turns that surface into letters, so an expected picture can be read in the test. Listeners and
 * recorded sound calls show when a play ends. Two tests also attach the picture to a window to
 * check its size and painting.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/PictureExTestSupport.h"
#include "common/TempFolder.h"
#include "foundation/runtime/TickTimer.h"
#include "platform/os/Clock.h"
#include "platform/os/SoundPlayer.h"
#include "platform/win/controls/StaticControl.h"
#include "ui/dialogs/PictureEx.h"

using namespace picturetest;
using namespace platform::win;
using platform::picture::Argb;
using platform::sound::SoundCall;

namespace {

// Colours of the test palette (global colour table index 0 to 3).
constexpr Argb kBlack = 0xFF000000, kPictureRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
// Read during static initialisation, so it matches only while the system colour stays what it was
// then.
const Argb kButtonFace = platform::picture::ArgbFromColorRef(GetSysColor(COLOR_BTNFACE));

// Every pixel of the surface, row by row, compared with a picture drawn as text: one letter per pixel
// (r red, g green, b blue, k black, f button face).
std::string SurfaceText(const CPictureEx& p) {
  // GetSurface answers null once the picture is unloaded, and this pointer is used unchecked, so
  // call SurfaceText only with a loaded picture.
  const platform::picture::Image* s = p.GetSurface();
  std::string out;
  for (int y = 0; y < s->Height(); ++y) {
    if (y) out += '/';
    for (int x = 0; x < s->Width(); ++x) {
      const Argb c = s->Pixel(x, y);
      out += c == kPictureRed   ? 'r'
             : c == kGreen      ? 'g'
             : c == kBlue       ? 'b'
             : c == kBlack      ? 'k'
             : c == kButtonFace ? 'f'
                                : '?';
    }
  }
  return out;
}

TEST_F(PictureExTest, FrameDurationFollowsTheDelayAboveFourHundredths) {
  // The rule breaks between 4 and 5: a delay of 4 gives 100 ms, while 5 gives 5 * 10 = 50 ms, so a
  // slightly longer delay plays faster. kNoDelay is a marker and not a time; it must get the 100
  // ms too instead of being multiplied.
  const struct {
    uint16_t delay;
    uint32_t ms;
  } cases[] = {{0, 100}, {3, 100}, {4, 100}, {5, 50}, {10, 100}, {250, 2500}, {SPictureFrame::kNoDelay, 100}};
  for (const auto& c : cases) {
    SPictureFrame f;
    f.delay = c.delay;
    EXPECT_EQ(CPictureEx::FrameDuration(f), c.ms) << "delay " << c.delay;
  }
}

TEST_F(PictureExTest, LoadsTheFramesOfAGif) {
  const std::vector<uint8_t> gif = ReadFixture("three-frames.gif");
  CPictureEx p(dir.Folder());
  ASSERT_TRUE(p.Load(gif.data(), gif.size()));
  EXPECT_TRUE(p.IsGif());
  EXPECT_TRUE(p.IsPrepared());
  EXPECT_EQ(p.GetSize(), (Size{4, 4}));
  ASSERT_EQ(p.GetFrameCount(), 3u);
  const struct {
    int x, y, w, h;
    uint16_t delay;
    Argb color;
  } want[] = {{0, 0, 4, 4, 10, kPictureRed}, {1, 1, 2, 2, 3, kGreen}, {2, 2, 2, 2, 0, kBlue}};
  for (std::size_t i = 0; i < 3; ++i) {
    const SPictureFrame& f = p.GetFrame(i);
    // Comparing whole vectors prints all six values of a frame when one of them differs.
    EXPECT_EQ((std::vector<int>{f.x, f.y, f.width, f.height, f.delay, f.disposal}),
              (std::vector<int>{want[i].x, want[i].y, want[i].w, want[i].h, want[i].delay, 1}))
        << "frame " << i;
    EXPECT_EQ(f.picture.Width(), want[i].w);
    // Pixel positions in a frame's picture count from the frame's own corner: (0, 0) of the second
    // frame belongs at (1, 1) of the surface.
    EXPECT_EQ(f.picture.Pixels().Pixel(0, 0), want[i].color) << "frame " << i;
  }
  // The surface starts in the menu colour; the background becomes the button face.
  EXPECT_EQ(p.GetSurface()->Pixel(0, 0), platform::picture::ArgbFromColorRef(GetSysColor(COLOR_MENU)));
  EXPECT_EQ(p.GetBackground(), GetSysColor(COLOR_BTNFACE));
}

TEST_F(PictureExTest, PlaysTheFramesOnceWithTheSoundAndTellsTheListenersAtTheEnd) {
  const std::vector<uint8_t> gif = ReadFixture("three-frames.gif");
  CPictureEx p(dir.Folder());
  ASSERT_TRUE(p.Load(gif.data(), gif.size()));
  CountingListener first, second;
  p.AddNotify(&first);
  p.AddNotify(&second);

  // False here means that an animation is running, not that drawing failed. A still picture
  // answers true and an unloaded one false, so IsPlaying is needed to tell the two false cases
  // apart.
  EXPECT_FALSE(p.Draw());
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_EQ(platform::sound::RecordedCalls(),
            (std::vector<SoundCall>{{SoundCall::Kind::Play, dir.File("splash.wav")}}));
  EXPECT_EQ(SurfaceText(p), "rrrr/rrrr/rrrr/rrrr");
  // 99 ms is one short of the first frame's 100 ms, so nothing may change yet; the next single
  // millisecond completes it.
  Tick(99);
  EXPECT_EQ(SurfaceText(p), "rrrr/rrrr/rrrr/rrrr");
  Tick(1);  // delay 10: 100 ms
  EXPECT_EQ(SurfaceText(p), "rrrr/rggr/rggr/rrrr");
  Tick();  // delay 3: 100 ms
  // The green frame has disposal 1 and stays. Blue covers 2 x 2 pixels from (2, 2) and so
  // overwrites only green's lower right pixel.
  EXPECT_EQ(SurfaceText(p), "rrrr/rggr/rgbb/rrbb");
  EXPECT_EQ(first.ends, 0);
  // The last frame is also shown for its full time before the listeners are told; the check above
  // finds no end reported while it is still on view.
  Tick();  // delay 0: 100 ms, then the end
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_EQ(first.ends, 1);
  EXPECT_EQ(second.ends, 1);
  EXPECT_EQ(platform::sound::RecordedCalls().back(), (SoundCall{SoundCall::Kind::Stop, {}}));
  for (int i = 0; i < 20; ++i) Tick();
  EXPECT_EQ(first.ends, 1);  // once: no loop
  EXPECT_EQ(SurfaceText(p), "rrrr/rggr/rgbb/rrbb");
}

TEST_F(PictureExTest, DisposalTwoLeavesTheBackgroundAndThreeRestoresTheArea) {
  // Frame takes x, y, width, height, colour index, delay and disposal. A frame's disposal is
  // applied when the next frame is due, before that one is drawn.
  const std::vector<uint8_t> gif = GifBuilder(4, 4)
                                       .Frame(0, 0, 4, 4, 1, 10, 1)
                                       .Frame(0, 0, 2, 2, 2, 10, 2)
                                       .Frame(2, 2, 2, 2, 3, 10, 3)
                                       .Frame(3, 0, 1, 1, 0, 10, 1)
                                       .Bytes();
  CPictureEx p(dir.Folder());
  ASSERT_TRUE(p.Load(gif.data(), gif.size()));
  p.Draw();
  Tick();
  EXPECT_EQ(SurfaceText(p), "ggrr/ggrr/rrrr/rrrr");
  Tick();  // green disposed of with the background, blue drawn
  // Disposal 2 fills green's area with the button face, not with the red that lay under it.
  EXPECT_EQ(SurfaceText(p), "ffrr/ffrr/rrbb/rrbb");
  Tick();  // blue's area restored
  // Disposal 3 brings back the red that blue had covered, and then the black pixel is drawn at (3,
  // 0). The area cleared earlier stays as it was.
  EXPECT_EQ(SurfaceText(p), "ffrk/ffrr/rrrr/rrrr");
}

TEST_F(PictureExTest, StopEndsThePlayWithoutTellingAndDrawGoesOn) {
  const std::vector<uint8_t> gif =
      GifBuilder(2, 1).Frame(0, 0, 2, 1, 1, 10, 1).Frame(0, 0, 1, 1, 2, 10, 3).Frame(1, 0, 1, 1, 3, 10, 1).Bytes();
  CPictureEx p(dir.Folder());
  ASSERT_TRUE(p.Load(gif.data(), gif.size()));
  CountingListener l;
  p.AddNotify(&l);
  p.Draw();
  Tick();
  EXPECT_EQ(SurfaceText(p), "gr");
  // Stop keeps the current frame and the surface, which is what lets a later Draw resume.
  p.Stop();
  EXPECT_FALSE(p.IsPlaying());
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(l.ends, 0);
  EXPECT_EQ(SurfaceText(p), "gr");

  // Drawing again restores what the interrupted frame covered and plays on from it.
  p.Draw();
  EXPECT_EQ(p.GetCurrentFrame(), 1u);
  EXPECT_EQ(SurfaceText(p), "gr");
  Tick();
  // The red on the left shows that the resumed Draw put back the covered pixel before saving and
  // drawing the green frame again. Had it saved the surface as it stood, green would have been
  // saved as the background and the result would be "gb".
  EXPECT_EQ(SurfaceText(p), "rb");
  Tick();
  EXPECT_EQ(l.ends, 1);

  // After the end, a new Draw plays from the first frame again.
  p.Draw();
  EXPECT_EQ(p.GetCurrentFrame(), 0u);
  EXPECT_TRUE(p.IsPlaying());
  // Unloading in the middle of a play must also end the play, since its frames and surface go
  // away.
  p.UnLoad();
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_FALSE(p.IsPrepared());
  EXPECT_EQ(p.GetSize(), (Size{0, 0}));
  EXPECT_EQ(p.GetSurface(), nullptr);
}

TEST_F(PictureExTest, AOneFrameGifIsAStillPicture) {
  const std::vector<uint8_t> gif = GifBuilder(3, 2).Frame(0, 0, 3, 2, 3, 10, 1).Bytes();
  CPictureEx p(dir.Folder());
  ASSERT_TRUE(p.Load(gif.data(), gif.size()));
  CountingListener l;
  p.AddNotify(&l);
  // A single image is not counted as an animation frame, so GetFrame has nothing to offer here
  // although the load succeeded.
  EXPECT_EQ(p.GetFrameCount(), 0u);
  EXPECT_TRUE(p.Draw());
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_EQ(SurfaceText(p), "bbb/bbb");
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(l.ends, 0);
  EXPECT_TRUE(platform::sound::RecordedCalls().empty());
}

TEST_F(PictureExTest, AFrameWithoutControlExtensionStaysAShortTime) {
  // The last argument leaves out the control extension, the block that would carry delay and
  // disposal. The frames then report kNoDelay and disposal 0, and each still lasts 100 ms.
  const std::vector<uint8_t> gif =
      GifBuilder(1, 1).Frame(0, 0, 1, 1, 1, 0, 0, false).Frame(0, 0, 1, 1, 2, 0, 0, false).Bytes();
  CPictureEx p(dir.Folder());
  ASSERT_TRUE(p.Load(gif.data(), gif.size()));
  EXPECT_EQ(p.GetFrame(0).delay, SPictureFrame::kNoDelay);
  EXPECT_EQ(p.GetFrame(0).disposal, 0);
  CountingListener l;
  p.AddNotify(&l);
  p.Draw();
  Tick();
  Tick();
  EXPECT_EQ(l.ends, 1);
}

TEST_F(PictureExTest, AStillPictureTakesItsSizeFromItsDensityAndTheScreen) {
  // still-192dpi.jpg: 8 x 4 red pixels, JFIF density 192 dots per inch.
  const struct {
    int screenDpi;
    Size size;
  } cases[] = {{96, {4, 2}}, {192, {8, 4}}};
  for (const auto& c : cases) {
    // The picture of the previous pass has already gone out of scope here, so no window of it is
    // in use when the system is reset.
    System().Reset();
    System().SetDcFactory([dpi = c.screenDpi](Hwnd) { return std::make_unique<RecordingDeviceContext>(dpi); });
    CreateParams cp;
    cp.className = kStaticClass;
    cp.style = WS_POPUP | WS_VISIBLE;
    cp.rect = Rect{10, 20, 110, 120};
    CPictureEx p(dir.Folder());
    p.SubclassWindow(System().CreateWindowEx(cp));
    ASSERT_TRUE(p.Load(CStr::FromUtf8(ALDRANE_TEST_DATA_DIR "/still-192dpi.jpg")));
    EXPECT_FALSE(p.IsGif());
    // The size is pixels * screen density / picture density: on 96 dpi the width is 8 * 96 / 192 =
    // 4, on 192 dpi it stays 8.
    EXPECT_EQ(p.GetSize(), c.size) << c.screenDpi << " dpi";
    // Loading resizes the window but keeps its top left corner.
    EXPECT_EQ(System().GetWindowRect(p.GetSafeHwnd()), (Rect{10, 20, 10 + c.size.cx, 20 + c.size.cy}));
    EXPECT_TRUE(p.Draw());
    // The last pixel is taken to show that the scaled picture reaches the far corner. JPEG is
    // lossy, so red is tested with limits instead of an exact value.
    const Argb px = p.GetSurface()->Pixel(c.size.cx - 1, c.size.cy - 1);
    EXPECT_GT((px >> 16) & 0xFF, 200u);
    EXPECT_LT(px & 0xFF, 60u);
  }
}

TEST_F(PictureExTest, DataThatIsNoPictureFailsToLoad) {
  const std::vector<uint8_t> good = ReadFixture("three-frames.gif");
  // 13 bytes of signature and screen descriptor, then 12 bytes for the four palette colours of 3
  // bytes each.
  const std::vector<uint8_t> header(good.begin(), good.begin() + 13 + 12);
  std::vector<uint8_t> noFrames = header;
  noFrames.push_back(';');
  const std::vector<uint8_t> truncated(good.begin(), good.begin() + 0x50);  // inside the first image
  std::vector<uint8_t> badTable = header;
  // Byte 10 holds the table flag in its top bit and the table size in its low three bits: 7 means
  // 2^(7+1) = 256 colours of 3 bytes.
  badTable[10] = 0x87;  // a global table of 768 bytes that is not there
  const struct {
    const char* what;
    std::vector<uint8_t> data;
  } cases[] = {{"empty", {}},
               {"short header", {'G', 'I', 'F', '8', '9', 'a', 4, 0}},
               {"no frames", noFrames},
               {"frame past the end", truncated},
               {"colour table past the end", badTable},
               {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}}};
  for (const auto& c : cases) {
    CPictureEx p(dir.Folder());
    // For the empty case data() may be null, so Load has to look at the size before it reads.
    EXPECT_FALSE(p.Load(c.data.data(), c.data.size())) << c.what;
    EXPECT_FALSE(p.IsPrepared()) << c.what;
    EXPECT_FALSE(p.Draw()) << c.what;
    EXPECT_FALSE(p.IsPlaying()) << c.what;
  }
  CPictureEx p(dir.Folder());
  EXPECT_FALSE(p.Load(CStr::FromUtf8(dir.File("missing.gif"))));
}

TEST_F(PictureExTest, PaintCopiesTheSurfaceAndDestroyStopsThePlay) {
  const std::vector<uint8_t> gif = ReadFixture("three-frames.gif");
  CreateParams cp;
  cp.className = kStaticClass;
  cp.style = WS_POPUP | WS_VISIBLE;
  cp.rect = Rect{0, 0, 50, 50};
  const Hwnd h = System().CreateWindowEx(cp);
  CPictureEx p(dir.Folder());
  p.SubclassWindow(h);
  ASSERT_TRUE(p.Load(gif.data(), gif.size()));
  // Loading has shrunk the 50 x 50 window to the size of the GIF.
  EXPECT_EQ(System().GetClientRect(h), (Rect{0, 0, 4, 4}));
  p.Draw();
  System().UpdateWindow(h);
  const RecordingDeviceContext* paint = System().LastPaint(h);
  ASSERT_NE(paint, nullptr);
  ASSERT_FALSE(paint->Calls().empty());
  EXPECT_EQ(paint->Calls().back().op, RecordingDeviceContext::Op::BitBlt);
  EXPECT_EQ(paint->Calls().back().rect, (Rect{0, 0, 4, 4}));

  p.SetPaintRect(Rect{1, 1, 3, 2});
  Tick();  // the next frame invalidates the window
  System().UpdateWindow(h);
  // The record is fetched again because the earlier pointer was taken before this second paint.
  EXPECT_EQ(System().LastPaint(h)->Calls().back().rect, (Rect{1, 1, 3, 2}));

  CountingListener l;
  p.AddNotify(&l);
  // The window goes while a frame is waiting for its time. The play must end with it, and later
  // ticks must neither draw nor tell the listener.
  System().DestroyWindow(h);
  EXPECT_FALSE(p.IsPlaying());
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(l.ends, 0);
}

}  // namespace
