// The controls of a manual-control schematic: CMCControl (geometry, flags, the operations a schematic
// view calls) and CMCCtrlBitmap, a picture cut from a horizontal strip of frames of a two-colour bitmap
// resource, whose frame is its state. Prototypes and their clones form rings, through which FindById
// reaches a placed control by its number. Bitmaps are shared through BitmapCache.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/menus/Menus.h"
#include "platform/win/paint/DeviceContext.h"

class CManualControlViewBase;

namespace platform::win {
class ImageDeviceContext;
}

// The colours of the controls' states.
namespace NMCColors {
inline constexpr platform::win::ColorRef kWhite = 0xFFFFFF;
inline constexpr platform::win::ColorRef kActive = 0x00C000;       // open, on, moving
inline constexpr platform::win::ColorRef kHighlighted = 0x80FFFF;  // commands allowed
}  // namespace NMCColors

class CMCControl {
 public:
  CMCControl() = default;
  CMCControl(const CMCControl&) = delete;
  CMCControl& operator=(const CMCControl&) = delete;
  virtual ~CMCControl() = default;

  virtual uint16_t GetMenuId() const { return m_menuId; }
  virtual void UpdateMenu(platform::win::Hmenu /*menu*/) {}
  virtual uint16_t GetCursorId() const { return m_cursorId; }
  // The point lies in the rectangle from the position to position + size (right and bottom excluded).
  virtual bool HitTest(platform::win::Point p) const;
  virtual bool DrawsOwnFocus() const { return false; }
  virtual platform::win::Point GetPosition() const { return {m_x, m_y}; }
  virtual platform::win::Size GetSize() const { return {m_width, m_height}; }
  virtual int GetDrawRank() const { return 0; }
  virtual int GetFocusRank() const { return 0; }
  virtual void SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
  }
  virtual void SetSize(int w, int h) {
    m_width = w;
    m_height = h;
  }
  virtual void Select() { m_selected = 1; }
  virtual void Deselect() { m_selected = 0; }
  virtual void OnKey(unsigned /*key*/, unsigned /*mods*/) {}
  virtual void Activate(CManualControlViewBase* /*view*/) {}
  virtual void OnCommand(unsigned /*id*/, CManualControlViewBase* /*view*/) {}
  virtual void Draw(platform::win::DeviceContext& /*dc*/) {}
  virtual void DrawPlain(platform::win::DeviceContext& /*dc*/) {}
  virtual void DrawHidden(platform::win::DeviceContext& /*dc*/) {}
  virtual char GetLayoutChar() const { return 0; }
  virtual bool TakesId() const { return false; }
  // The control this prototype places at the position with the id character; none in the base.
  virtual std::unique_ptr<CMCControl> Clone(platform::win::Point /*position*/, char /*idChar*/) { return nullptr; }

  platform::win::Rect GetRect() const { return {m_x, m_y, m_x + m_width, m_y + m_height}; }
  bool IsEnabled() const { return m_enabled != 0; }
  bool IsSelected() const { return m_selected != 0; }
  bool IsVisible() const { return m_visible != 0; }
  bool IsHighlighted() const { return m_highlight != 0; }
  void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
  void SetVisible(bool on) { m_visible = on ? 1 : 0; }
  void SetHighlight(bool on) { m_highlight = on ? 1 : 0; }
  void SetMenuId(uint16_t id) { m_menuId = id; }
  void SetCursorId(uint16_t id) { m_cursorId = id; }

 protected:
  uint16_t m_menuId = 0;
  uint16_t m_cursorId = 0;
  uint16_t m_enabled = 0;
  uint16_t m_selected = 0;
  uint16_t m_visible = 1;
  uint16_t m_highlight = 0;
  int32_t m_x = 0;
  int32_t m_y = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
};

// The process-wide bitmaps of the controls by resource id, each loaded from the resource module on first
// use and kept while a control holds its id.
namespace BitmapCache {  // NOLINT(readability-identifier-naming): the name the cache has elsewhere
void Acquire(uint16_t id);
void Release(uint16_t id);
// The bitmap as a two-colour memory context; null when the resource has no picture or the id is not held.
platform::win::ImageDeviceContext* Get(uint16_t id);
int UseCount(uint16_t id);
// The number of bitmap controls alive in the process.
int ControlCount();
}  // namespace BitmapCache

class CMCCtrlBitmap : public CMCControl {
 public:
  struct SStrip {
    uint16_t bitmapId = 0;
    uint16_t stateFrames = 1;
    bool baseFrame = false;
    int32_t overlayFrames = 0;
    bool twoRow = false;
  };
  CMCCtrlBitmap(const SStrip& strip, char layoutChar);
  ~CMCCtrlBitmap() override;

  bool DrawsOwnFocus() const override { return true; }
  char GetLayoutChar() const override { return static_cast<char>(m_layoutChar); }
  bool TakesId() const override { return m_idFlag != 0 || !m_directions.empty(); }
  std::unique_ptr<CMCControl> Clone(platform::win::Point position, char idChar) override;
  void Draw(platform::win::DeviceContext& dc) override;
  void DrawPlain(platform::win::DeviceContext& dc) override;

  virtual void SetFrame(int n) { m_frame = static_cast<uint16_t>(n); }
  virtual int GetFrame() const { return m_frame; }
  // The control of the ring with the number, starting after this one; this one when none has it.
  virtual CMCCtrlBitmap* FindById(int n);
  virtual void SetColor(platform::win::ColorRef c) { m_color = c; }
  virtual platform::win::ColorRef GetColor() const { return m_color; }
  virtual bool IsOverlayOn(int /*i*/) const { return false; }
  virtual platform::win::ColorRef GetOverlayColor(int /*i*/) const { return 0; }

  void SetStrip(uint16_t bitmapId, int twoRowMode);
  void SetDirections(std::vector<char> directions) { m_directions = std::move(directions); }
  void SetIdFlag(bool on) { m_idFlag = on ? 1 : 0; }
  int GetNumericId() const { return m_numericId == 0xFFFF ? -1 : static_cast<int16_t>(m_numericId); }
  uint16_t GetBitmapId() const { return m_strip.bitmapId; }
  const SStrip& GetStrip() const { return m_strip; }
  CMCCtrlBitmap* RingNext() const { return m_next; }
  // The digit or letter of a layout id as a number (0-9, a-z and A-Z as 10-35); -1 for any other.
  static int IdOfChar(char c);
  // Sets the size from the strip when it is still 0 by 0.
  void SizeFromStrip();

 protected:
  // A new control of the same kind with the prototype's construction values; the base makes a bitmap.
  virtual std::unique_ptr<CMCCtrlBitmap> MakeClone() const;
  // Sizes, numbers and rings the clone as placed by this prototype.
  void AttachClone(CMCCtrlBitmap& clone, platform::win::Point position, char idChar);
  virtual void SizeClone(CMCCtrlBitmap& clone) const;
  int FrameCount() const;

 private:
  void LeaveRing();
  SStrip m_strip;
  uint16_t m_frame = 0;
  platform::win::ColorRef m_color = NMCColors::kWhite;
  uint8_t m_layoutChar;
  uint16_t m_numericId = 0xFFFF;
  uint16_t m_idFlag = 0;
  std::vector<char> m_directions;
  CMCCtrlBitmap* m_prev = this;
  CMCCtrlBitmap* m_next = this;
};
