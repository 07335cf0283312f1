/*
 * Places, finds and paints schematic controls whose pictures are cut from strips of frames in
 * shared two-colour bitmaps. Clone makes a control from a prototype, sizes it from the strip and,
 * when the prototype takes numbers, links it into the prototype's ring, where FindById looks it
 * up. A bitmap control holds one use of its bitmap id from construction to destruction, and the
 * cache drops a bitmap with its last use. Painting asks the cache for the bitmap each time and
 * draws nothing when there is none.
 */
#include "instrument/manual/MCControl.h"

#include <map>

#include "platform/picture/ImageDeviceContext.h"
#include "platform/resources/Icons.h"

namespace win = platform::win;

bool CMCControl::HitTest(win::Point p) const {
  return p.x >= m_x && p.y >= m_y && p.x < m_x + m_width && p.y < m_y + m_height;
}

// ---- BitmapCache ----

namespace {

struct SCachedBitmap {
  int uses = 0;
  bool loaded = false;
  std::unique_ptr<win::ImageDeviceContext> bits;
};

std::map<uint16_t, SCachedBitmap>& Bitmaps() {
  static std::map<uint16_t, SCachedBitmap> bitmaps;
  return bitmaps;
}

int g_bitmapControls = 0;

}  // namespace

namespace BitmapCache {  // NOLINT(readability-identifier-naming)

// The index operator creates a missing entry with a count of 0 before the increment; the picture
// itself is not loaded until Get.
void Acquire(uint16_t id) { ++Bitmaps()[id].uses; }

void Release(uint16_t id) {
  auto& bitmaps = Bitmaps();
  auto it = bitmaps.find(id);
  // The last release destroys the memory context, so a pointer from Get must not be kept beyond
  // it. An id that is not held is ignored.
  if (it != bitmaps.end() && --it->second.uses <= 0) bitmaps.erase(it);
}

win::ImageDeviceContext* Get(uint16_t id) {
  auto& bitmaps = Bitmaps();
  auto it = bitmaps.find(id);
  if (it == bitmaps.end() || id == 0) return nullptr;
  SCachedBitmap& entry = it->second;
  if (!entry.loaded) {
    // Set before the lookup, so a resource without a usable picture is tried once and gives null
    // from then on.
    entry.loaded = true;
    if (const platform::picture::Picture* picture = platform::resources::Icon(id);
        picture != nullptr && picture->Width() > 0 && picture->Height() > 0) {
      entry.bits = std::make_unique<win::ImageDeviceContext>(picture->Width(), picture->Height(), 0xFFFFFF);
      entry.bits->Bits() = picture->Pixels();
      entry.bits->SetMonochrome(true);
    }
  }
  return entry.bits.get();
}

int UseCount(uint16_t id) {
  const auto& bitmaps = Bitmaps();
  auto it = bitmaps.find(id);
  return it == bitmaps.end() ? 0 : it->second.uses;
}

int ControlCount() { return g_bitmapControls; }

}  // namespace BitmapCache

// ---- CMCCtrlBitmap ----

CMCCtrlBitmap::CMCCtrlBitmap(const SStrip& strip, char layoutChar)
    : m_strip(strip), m_layoutChar(static_cast<uint8_t>(layoutChar)) {
  ++g_bitmapControls;
  if (m_strip.bitmapId != 0) BitmapCache::Acquire(m_strip.bitmapId);
}

CMCCtrlBitmap::~CMCCtrlBitmap() {
  LeaveRing();
  if (m_strip.bitmapId != 0) BitmapCache::Release(m_strip.bitmapId);
  --g_bitmapControls;
}

void CMCCtrlBitmap::LeaveRing() {
  // A control alone in its ring links to itself, so leaving changes nothing there and can be
  // repeated.
  m_prev->m_next = m_next;
  m_next->m_prev = m_prev;
  m_prev = m_next = this;
}

int CMCCtrlBitmap::IdOfChar(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

int CMCCtrlBitmap::FrameCount() const {
  return m_strip.stateFrames + (m_strip.baseFrame ? 1 : 0) + m_strip.overlayFrames;
}

void CMCCtrlBitmap::SizeFromStrip() {
  // A size already set wins over the strip. Otherwise a 90 pixel wide strip with 2 state frames
  // and a base frame gives a width of 90 / 3 = 30.
  if (m_width != 0 || m_height != 0) return;
  const win::ImageDeviceContext* bits = BitmapCache::Get(m_strip.bitmapId);
  if (bits == nullptr || FrameCount() <= 0) return;
  m_width = bits->Bits().Width() / FrameCount();
  m_height = m_strip.twoRow ? bits->Bits().Height() / 2 : bits->Bits().Height();
}

CMCCtrlBitmap* CMCCtrlBitmap::FindById(int n) {
  // The walk ends on coming back here without testing this control's own number, so a caller that
  // gets this control back must compare the number itself.
  for (CMCCtrlBitmap* c = m_next; c != this; c = c->m_next)
    if (c->GetNumericId() == n) return c;
  return this;
}

void CMCCtrlBitmap::SetStrip(uint16_t bitmapId, int twoRowMode) {
  // Releasing first means that setting the same id again drops and reloads the bitmap if this
  // control was its only user.
  if (m_strip.bitmapId != 0) BitmapCache::Release(m_strip.bitmapId);
  m_strip.bitmapId = bitmapId;
  if (bitmapId != 0) BitmapCache::Acquire(bitmapId);
  if (twoRowMode != 2) m_strip.twoRow = twoRowMode == 1;
}

std::unique_ptr<CMCCtrlBitmap> CMCCtrlBitmap::MakeClone() const {
  auto clone = std::make_unique<CMCCtrlBitmap>(m_strip, static_cast<char>(m_layoutChar));
  clone->m_enabled = m_enabled;
  clone->m_menuId = m_menuId;
  clone->m_cursorId = m_cursorId;
  clone->m_color = m_color;
  return clone;
}

void CMCCtrlBitmap::SizeClone(CMCCtrlBitmap& clone) const { clone.SizeFromStrip(); }

void CMCCtrlBitmap::AttachClone(CMCCtrlBitmap& clone, win::Point position, char idChar) {
  clone.SetPosition(position.x, position.y);
  SizeClone(clone);
  if (m_idFlag != 0) {
    const int id = IdOfChar(idChar);
    // A character that is no digit or letter gives -1, stored as 0xFFFF, which GetNumericId turns
    // back into -1.
    clone.m_numericId = static_cast<uint16_t>(id);
    clone.m_idFlag = 1;
    // Into this prototype's ring, before it (so that a walk from the prototype meets clones in placing order).
    clone.LeaveRing();
    clone.m_next = this;
    clone.m_prev = m_prev;
    m_prev->m_next = &clone;
    m_prev = &clone;
  }
  for (size_t i = 0; i < m_directions.size(); ++i)
    if (idChar != 0 && m_directions[i] == idChar) {
      // The character's place in the direction list is the start frame: with the list l, r the
      // character r selects frame 1.
      clone.SetFrame(static_cast<int>(i));
      break;
    }
}

std::unique_ptr<CMCControl> CMCCtrlBitmap::Clone(win::Point position, char idChar) {
  std::unique_ptr<CMCCtrlBitmap> clone = MakeClone();
  if (!clone) return nullptr;
  AttachClone(*clone, position, idChar);
  return clone;
}

void CMCCtrlBitmap::Draw(win::DeviceContext& dc) {
  win::ImageDeviceContext* bits = BitmapCache::Get(m_strip.bitmapId);
  if (bits == nullptr) return;
  SizeFromStrip();
  const int saved = dc.SaveDC();
  const int row = m_strip.twoRow && IsSelected() ? m_height : 0;
  const int base = m_strip.baseFrame ? m_strip.stateFrames : m_frame;
  const win::Rect dest = GetRect();
  dc.SetTextColor(GetColor());
  dc.BitBltRop(dest, *bits, {base * m_width, row}, win::SRCCOPY);
  dc.SetBkColor(0x000000);
  // Black as background colour leaves the pixels under the frame's 1 bits unchanged by the XOR,
  // while its 0 bits XOR in the control's colour and turn pixels already in that colour black.
  dc.BitBltRop(dest, *bits, {m_frame * m_width, row}, win::SRCINVERT);
  for (int i = 0; i < m_strip.overlayFrames; ++i) {
    if (!IsOverlayOn(i)) continue;
    const int frame = base + 1 + i;
    dc.SetTextColor(0x000000);
    dc.SetBkColor(0xFFFFFF);
    // The first pass blackens the overlay's 0 bits and inverts everything else; the second paints
    // those bits in the overlay colour and inverts the rest back, so the picture beneath survives.
    dc.BitBltRop(dest, *bits, {frame * m_width, row}, win::SRCERASE);
    dc.SetTextColor(GetOverlayColor(i));
    dc.BitBltRop(dest, *bits, {frame * m_width, row}, win::SRCERASE);
  }
  dc.RestoreDC(saved);
}

void CMCCtrlBitmap::DrawPlain(win::DeviceContext& dc) {
  win::ImageDeviceContext* bits = BitmapCache::Get(m_strip.bitmapId);
  if (bits == nullptr) return;
  SizeFromStrip();
  const int saved = dc.SaveDC();
  const int row = m_strip.twoRow && IsSelected() ? m_height : 0;
  // With a base frame the state is left out: 2 state frames put the base at index 2, whatever
  // m_frame is.
  const int frame = m_strip.baseFrame ? m_strip.stateFrames : m_frame;
  dc.SetTextColor(GetColor());
  dc.BitBltRop(GetRect(), *bits, {frame * m_width, row}, win::SRCCOPY);
  dc.RestoreDC(saved);
}
