/*
 * Loads a picture, keeps it on an off-screen surface and shows it in an attached window; a GIF of
 * several frames plays once, with a sound. Load cuts such a GIF into one-frame GIFs for the
 * decoder, while other data becomes m_still. Draw renders to the surface and OnPaint copies that
 * to the window. Each timer tick undoes the shown frame as its disposal asks, shows the next one
 * and rearms the timer; after the last the listeners are told. The window is sized during loading,
 * so attach it first.
 */
#include "ui/dialogs/PictureEx.h"

#include <cmath>
#include <limits>
#include <new>

#include "platform/os/files/File.h"
#include "platform/os/SoundPlayer.h"

using namespace platform::win;
namespace pic = platform::picture;

namespace {

// Larger files are not read whole into memory; larger surfaces are not made.
constexpr uint64_t kMaxFileSize = 256u * 1024 * 1024;
constexpr int64_t kMaxSurfacePixels = int64_t{1} << 25;

// The signature and version take 6 bytes and the logical screen descriptor 7; the global colour
// table, if present, follows directly.
constexpr std::size_t kGifHeaderSize = 13;
constexpr uint8_t kExtensionIntroducer = '!';
constexpr uint8_t kImageSeparator = ',';
constexpr uint8_t kTrailer = ';';
constexpr uint8_t kPlainTextLabel = 0x01;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kCommentLabel = 0xFE;
constexpr uint8_t kApplicationLabel = 0xFF;

// Low byte first: 0x2C 0x01 gives 44 + 256 = 300.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Moves q past a chain of data sub-blocks and its empty terminator; false when it passes the end.
bool SkipSubBlocks(const uint8_t* d, std::size_t size, std::size_t& q) {
  // Each sub-block starts with its length, and length 0 ends the chain: 02 AA BB 00 moves q on by
  // 4.
  while (true) {
    if (q >= size) return false;
    const std::size_t n = d[q++];
    if (n == 0) return true;
    // Compared with what is left, not as q + n, so that the sum cannot overflow.
    if (n > size - q) return false;
    q += n;
  }
}

enum class EBlockKind { Stop, Extension, Image };

// The length runs from the block's first byte past its terminator, so pos + length is where the
// next block starts.
struct SBlock {
  EBlockKind kind = EBlockKind::Stop;
  uint8_t label = 0;
  std::size_t length = 0;
};

// The block at pos. A trailer, an unknown block or one that passes the end of the data stops the walk.
SBlock ReadBlock(const uint8_t* d, std::size_t size, std::size_t pos) {
  SBlock b;
  if (pos >= size) return b;
  if (d[pos] == kExtensionIntroducer) {
    if (size - pos < 2) return b;
    const uint8_t label = d[pos + 1];
    if (label != kPlainTextLabel && label != kGraphicControlLabel && label != kCommentLabel &&
        label != kApplicationLabel)
      return b;
    std::size_t q = pos + 2;
    if (!SkipSubBlocks(d, size, q)) return b;
    return {EBlockKind::Extension, label, q - pos};
  }
  if (d[pos] == kImageSeparator) {
    // The image descriptor has 10 bytes: the separator, four 16-bit values for position and size,
    // and the packed byte.
    if (size - pos < 10) return b;
    const uint8_t packed = d[pos + 9];
    // The low three bits give the table size: packed 0x81 means 1 << 2 = 4 colours of 3 bytes, so
    // 12 bytes.
    const std::size_t localTable = (packed & 0x80) ? 3u * (1u << ((packed & 7) + 1)) : 0;
    std::size_t q = pos + 10;
    if (localTable > size - q) return b;
    q += localTable;
    if (q >= size) return b;
    ++q;  // LZW minimum code size
    if (!SkipSubBlocks(d, size, q)) return b;
    return {EBlockKind::Image, 0, q - pos};
  }
  return b;
}

struct SFrameBlocks {
  std::size_t begin = 0;  // the graphic control extension, or the image descriptor
  std::size_t image = 0;  // the image descriptor
  std::size_t end = 0;    // past the image data
  uint16_t delay = SPictureFrame::kNoDelay;
  uint8_t disposal = 0;
};

// Walks the frames from the first block on; answers them in file order.
std::vector<SFrameBlocks> WalkFrames(const uint8_t* d, std::size_t size, std::size_t pos) {
  std::vector<SFrameBlocks> frames;
  while (true) {
    SFrameBlocks f;
    bool control = false;
    SBlock b = ReadBlock(d, size, pos);
    while (b.kind == EBlockKind::Extension) {
      // The tests make sure that the four data bytes read from here on exist. When several control
      // extensions precede an image, the last one counts.
      if (b.label == kGraphicControlLabel && b.length >= 8 && d[pos + 2] >= 4) {
        control = true;
        f.begin = pos;
        // The disposal sits in bits 2 to 4: 0x08 gives 2.
        f.disposal = static_cast<uint8_t>((d[pos + 3] >> 2) & 7);
        f.delay = Le16(d + pos + 4);
      }
      pos += b.length;
      b = ReadBlock(d, size, pos);
    }
    // A damaged or cut-off block ends the walk, but the complete frames before it are kept.
    if (b.kind != EBlockKind::Image) return frames;
    if (!control) f.begin = pos;
    f.image = pos;
    f.end = pos + b.length;
    frames.push_back(f);
    pos = f.end;
  }
}

// A frame as a GIF of its own: the header and global colour table of the source with the logical
// screen cut to the frame, the frame's blocks with the image placed at the origin, and the trailer.
std::vector<uint8_t> StandaloneFrame(const uint8_t* d, std::size_t tableEnd, const SFrameBlocks& f) {
  std::vector<uint8_t> out(d, d + tableEnd);
  // Bytes 6 to 9 of the header hold the screen size; bytes 5 to 8 of the image descriptor hold the
  // frame size in the same form. The header is at least 13 bytes long, so these places exist.
  out[6] = d[f.image + 5];
  out[7] = d[f.image + 6];
  out[8] = d[f.image + 7];
  out[9] = d[f.image + 8];
  out.insert(out.end(), d + f.begin, d + f.end);
  // Finds the descriptor in the copy: with tableEnd 25 and an 8-byte control extension before the
  // image it is at 33. The four bytes after its separator are left and top; the true position
  // stays in the SPictureFrame that LoadGif fills.
  const std::size_t image = tableEnd + (f.image - f.begin);
  for (std::size_t i = 1; i <= 4; ++i) out[image + i] = 0;
  out.push_back(kTrailer);
  return out;
}

// value * numerator / denominator, rounded.
int MulDiv(int value, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

// GIF delays count hundredths of a second: 5 becomes 50 ms. Delays of 4 or less, and a frame
// without one, get 100 ms.
uint32_t CPictureEx::FrameDuration(const SPictureFrame& frame) {
  if (frame.delay > 4 && frame.delay != SPictureFrame::kNoDelay) return frame.delay * 10u;
  return 100;
}

CPictureEx::CPictureEx(const CFileSpec& folder) : m_path(folder) {
  m_path.SetFileName(u"splash.*");
  m_frameTimer.SetCallback([this] { OnFrameTimer(); });
}

CPictureEx::~CPictureEx() {
  // Stop and UnLoad leave the sound alone, so a play that was cut short ends it here.
  if (m_soundPlaying) platform::sound::StopPlaying();
  UnLoad();
}

void CPictureEx::SubclassWindow(Hwnd window) {
  WindowSystem& s = System();
  if (m_window != kNoWindow) s.Detach(m_window, this);
  m_window = kNoWindow;
  // If attaching fails, m_window stays empty, and sizing and invalidating are skipped.
  if (window != kNoWindow && s.Attach(window, this)) m_window = window;
}

// Changes the extension in the shared m_path, as GetWavSpec does, so each sets its own before
// answering.
CFileSpec CPictureEx::GetGifSpec() {
  m_path.SetExtension(u"gif");
  return m_path;
}

CFileSpec CPictureEx::GetWavSpec() {
  m_path.SetExtension(u"wav");
  return m_path;
}

bool CPictureEx::Load(const CStr& path) {
  platform::File file;
  if (file.Open(path.ToUtf8(), platform::File::Mode::Read) != 0) return false;
  const uint64_t size = file.Size();
  // Checked before the buffer is made. A failure up to the end of reading leaves the picture
  // loaded earlier in place, because only the other Load unloads it.
  if (size == 0 || size > kMaxFileSize) return false;
  std::vector<uint8_t> data;
  try {
    data.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (file.ReadAt(0, data.data(), data.size()) != data.size()) return false;
  return Load(data.data(), data.size());
}

bool CPictureEx::Load(const uint8_t* data, std::size_t size) {
  // Comes first, so even null or empty data clears the old picture.
  UnLoad();
  if (data == nullptr || size == 0) return false;
  const bool gif = size >= 3 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F';
  const bool ok = gif ? LoadGif(data, size) : LoadStill(data, size);
  // Drops what a failed load has already set, such as m_isGif or decoded frames.
  if (!ok) UnLoad();
  return ok;
}

bool CPictureEx::LoadGif(const uint8_t* d, std::size_t size) {
  if (size < kGifHeaderSize) return false;
  m_isGif = true;
  const int width = Le16(d + 6);
  const int height = Le16(d + 8);
  const std::size_t globalTable = (d[10] & 0x80) ? 3u * (1u << ((d[10] & 7) + 1)) : 0;
  // The size test above keeps this subtraction from wrapping.
  if (globalTable > size - kGifHeaderSize) return false;
  const std::size_t tableEnd = kGifHeaderSize + globalTable;

  const std::vector<SFrameBlocks> blocks = WalkFrames(d, size, tableEnd);
  if (blocks.empty()) return false;
  // A single frame is decoded from the whole data as a still picture, which Draw shows without
  // timer or sound.
  if (blocks.size() == 1) {
    m_still = pic::LoadPicture(d, size);
    if (!m_still) return false;
    m_width = width;
    m_height = height;
    return PrepareDC(width, height);
  }
  for (const SFrameBlocks& f : blocks) {
    const std::vector<uint8_t> gif = StandaloneFrame(d, tableEnd, f);
    std::optional<pic::Picture> picture = pic::LoadPicture(gif.data(), gif.size());
    // A frame that cannot be decoded is left out and the others still play.
    if (!picture) continue;
    SPictureFrame frame;
    frame.picture = std::move(*picture);
    frame.x = Le16(d + f.image + 1);
    frame.y = Le16(d + f.image + 3);
    frame.width = Le16(d + f.image + 5);
    frame.height = Le16(d + f.image + 7);
    frame.delay = f.delay;
    frame.disposal = f.disposal;
    m_frames.push_back(std::move(frame));
  }
  if (m_frames.empty()) return false;
  m_width = width;
  m_height = height;
  return PrepareDC(width, height);
}

bool CPictureEx::LoadStill(const uint8_t* data, std::size_t size) {
  m_still = pic::LoadPicture(data, size);
  if (!m_still) return false;
  const int dpi = ScreenDpi();
  // HIMETRIC units are hundredths of a millimetre, 2540 to the inch: 5080 at 120 dpi gives 240
  // pixels.
  m_width = MulDiv(m_still->HimetricWidth(), dpi, 2540);
  m_height = MulDiv(m_still->HimetricHeight(), dpi, 2540);
  return PrepareDC(m_width, m_height);
}

int CPictureEx::ScreenDpi() const {
  if (m_window == kNoWindow) return 96;
  const int dpi = System().GetDC(m_window)->GetDpiY();
  return dpi > 0 ? dpi : 96;
}

bool CPictureEx::PrepareDC(int width, int height) {
  // Multiplied in 64 bits, because a GIF may claim 65535 by 65535, which overflows an int. 8192 by
  // 4096 is exactly the limit and passes.
  if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxSurfacePixels) return false;
  if (m_window != kNoWindow)
    System().SetWindowPos(m_window, kNoWindow, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  try {
    m_surface = std::make_unique<ImageDeviceContext>(width, height, GetSysColor(COLOR_MENU), ScreenDpi());
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_background = GetSysColor(COLOR_BTNFACE);
  m_prepared = true;
  return true;
}

// True means a still picture was rendered. An animation answers false even when it has just
// started; its end is reported through CNotify.
bool CPictureEx::Draw() {
  if (!m_prepared) return false;
  if (m_isGif && m_frames.size() > 1) {
    if (m_playing) return false;
    // An interrupted play goes on from its frame, after what that frame's disposal asks; a finished
    // one starts again from the first frame.
    if (m_current >= m_frames.size()) m_current = 0;
    DisposeCurrentFrame();
    m_playing = true;
    platform::sound::PlayFileAsync(GetWavSpec().GetFullPath().ToUtf8());
    m_soundPlaying = true;
    ShowCurrentFrame();
    // Armed for one frame at a time, since each has its own duration.
    m_frameTimer.Start(static_cast<int32_t>(FrameDuration(m_frames[m_current])));
    return false;
  }
  if (!m_still || !m_still->Render(m_surface->Bits(), 0, 0, m_width, m_height)) return false;
  Invalidate();
  return true;
}

void CPictureEx::ShowCurrentFrame() {
  const SPictureFrame& f = m_frames[m_current];
  pic::Image& bits = m_surface->Bits();
  // Disposal 3 restores what was there before, so the area must be copied before the frame covers
  // it.
  if (f.disposal == 3) m_savedArea = bits.Copy(f.x, f.y, f.width, f.height);
  m_shown = true;
  if (f.picture.Render(bits, f.x, f.y, f.width, f.height)) Invalidate();
}

void CPictureEx::DisposeCurrentFrame() {
  // m_shown makes sure that a frame is disposed of once, and that nothing is undone before a first
  // frame was shown.
  if (!m_shown || m_current >= m_frames.size()) return;
  m_shown = false;
  const SPictureFrame& f = m_frames[m_current];
  // Disposal 2 clears the area to the button face colour taken in PrepareDC, not to a colour from
  // the GIF. Values other than 2 and 3 leave the frame for the next to draw over.
  if (f.disposal == 2) {
    m_surface->Bits().Fill(f.x, f.y, f.width, f.height, pic::ArgbFromColorRef(m_background));
  } else if (f.disposal == 3 && m_savedArea) {
    m_surface->Bits().Put(*m_savedArea, f.x, f.y);
  }
  m_savedArea.reset();
}

void CPictureEx::OnFrameTimer() {
  // Ignores a tick that arrives after Stop.
  if (!m_playing) return;
  // Must come before the increment, because it works on the frame at m_current.
  DisposeCurrentFrame();
  ++m_current;
  if (m_current < m_frames.size()) {
    ShowCurrentFrame();
    m_frameTimer.Start(static_cast<int32_t>(FrameDuration(m_frames[m_current])));
    return;
  }
  // The last frame has been disposed of too, so the window needs painting once more.
  Invalidate();
  m_playing = false;
  platform::sound::StopPlaying();
  m_soundPlaying = false;
  NotifyEnd();  // the last use of this object: a listener may end it
}

void CPictureEx::Invalidate() {
  // The background is not erased first, which avoids flicker between frames.
  if (m_window != kNoWindow) System().InvalidateRect(m_window, nullptr, false);
}

void CPictureEx::AddNotify(CNotify* listener) {
  if (listener) m_listeners.push_back(listener);
}

void CPictureEx::NotifyEnd() {
  // The list is taken out before the calls, because a listener may end this object or register for
  // another play. A registration therefore serves one end only.
  const std::vector<CNotify*> listeners = std::move(m_listeners);
  m_listeners.clear();
  for (CNotify* l : listeners) l->OnPictureEnd();
}

// Keeps m_current and m_shown, so a later Draw can go on from the interrupted frame.
void CPictureEx::Stop() {
  m_playing = false;
  m_frameTimer.Stop();
}

void CPictureEx::UnLoad() {
  // The timer stops before the frames go, so no tick meets an empty list. The window, the path and
  // the listeners are kept.
  Stop();
  m_still.reset();
  m_frames.clear();
  m_surface.reset();
  m_savedArea.reset();
  m_paintRect = Rect{};
  m_width = 0;
  m_height = 0;
  m_isGif = false;
  m_prepared = false;
  m_shown = false;
  m_current = 0;
  m_background = 0xFFFFFF;
}

LResult CPictureEx::OnMessage(const MessageCall& call) {
  switch (call.Msg()) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_DESTROY: OnDestroy(); return call.Default();
    default: return call.Default();
  }
}

void CPictureEx::OnPaint() {
  WindowSystem& s = System();
  if (DeviceContext* dc = s.BeginPaint(m_window); dc && m_surface) {
    // An empty m_paintRect means the whole picture. Source and target share the same corner, so a
    // part is copied to its own place at full size.
    const Rect r = m_paintRect.IsEmpty() ? Rect{0, 0, m_width, m_height} : m_paintRect;
    dc->BitBlt(r, *m_surface, Point{r.left, r.top});
  }
  // BeginPaint and EndPaint run even without a surface; otherwise the area would stay invalid and
  // WM_PAINT would keep coming.
  s.EndPaint(m_window);
}

void CPictureEx::OnDestroy() { Stop(); }
