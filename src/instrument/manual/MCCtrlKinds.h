// The kinds of schematic controls: text labels, framed readouts, valves, the elevator and the servo valve,
// with their pictures, state colours, menus, keys and the base behaviour of their commands (which only
// change the picture; the analyzer's kinds send manual commands instead).
#pragma once

#include "foundation/text/Str.h"
#include "instrument/manual/MCControl.h"

// Commands of the controls' menus.
namespace NMCCommands {
inline constexpr unsigned kValveOpen = 3540, kValveClose = 3541, kValveAlt = 3542;
inline constexpr unsigned kElevatorRaise = 3547, kElevatorLower = 3548, kElevatorStop = 3549, kElevatorNone = 3550;
inline constexpr unsigned kServoEditTarget = 3552, kServoSwitchOff = 3553, kServoZeroTarget = 3554;
}  // namespace NMCCommands

// What the text label and the framed readout share: a text, no picture, and clones of the prototype's size.
class CMCCtrlTextBase : public CMCCtrlBitmap {
 public:
  CMCCtrlTextBase(uint16_t stateFrames, platform::win::Size size, char layoutChar);

  void SetText(const CStr& text) { m_text = text; }
  // Answers whether the text changed.
  bool SetTextIfChanged(const CStr& text);
  const CStr& GetText() const { return m_text; }

 protected:
  void SizeClone(CMCCtrlBitmap& clone) const override { clone.SetSize(m_width, m_height); }

 private:
  CStr m_text;
};

class CMCCtrlText : public CMCCtrlTextBase {
 public:
  CMCCtrlText(platform::win::Size size, unsigned format, char layoutChar);

  void Draw(platform::win::DeviceContext& dc) override;
  void DrawHidden(platform::win::DeviceContext& dc) override;

 protected:
  std::unique_ptr<CMCCtrlBitmap> MakeClone() const override;

 private:
  uint16_t m_format;
};

class CMCCtrlBorderText : public CMCCtrlTextBase {
 public:
  struct SFrame {
    platform::win::Size size;
    int insetX = 0;
    int insetY = 0;
    uint16_t borderWidth = 1;
    uint16_t format1 = 0;
    uint16_t format2 = 0;
  };
  CMCCtrlBorderText(const SFrame& frame, char layoutChar);

  void Draw(platform::win::DeviceContext& dc) override;
  void DrawHidden(platform::win::DeviceContext& dc) override;

 protected:
  std::unique_ptr<CMCCtrlBitmap> MakeClone() const override;

 private:
  SFrame m_frame;
};

class CMCCtrlValve : public CMCCtrlBitmap {
 public:
  static constexpr uint16_t kVerticalBitmap = 1044, kHorizontalBitmap = 1045, kCursor = 1046;
  CMCCtrlValve(bool vertical, bool menuVariant, char layoutChar);

  platform::win::ColorRef GetColor() const override;
  void UpdateMenu(platform::win::Hmenu menu) override;
  void OnKey(unsigned key, unsigned mods) override;
  void Activate(CManualControlViewBase* view) override;
  void OnCommand(unsigned id, CManualControlViewBase* view) override;
  void Draw(platform::win::DeviceContext& dc) override;

  virtual void Open();
  virtual void Close();
  virtual void AltCommand() {}
  virtual platform::win::Point GetLabelOffset() const;
  void SetLabel(const CStr& label) { m_label = label; }
  bool IsVertical() const { return m_vertical != 0; }
  bool HasMenuVariant() const { return m_menuVariant != 0; }

 protected:
  std::unique_ptr<CMCCtrlBitmap> MakeClone() const override;

 private:
  uint8_t m_vertical;
  uint8_t m_menuVariant;
  CStr m_label;
};

class CMCCtrlElevator : public CMCCtrlBitmap {
 public:
  static constexpr uint16_t kBitmap = 1047, kMenu = 3546, kCursor = 1048;
  enum EFrame { kLowered = 0, kBetween = 1, kRaised = 2, kRaising = 3, kLowering = 4 };
  explicit CMCCtrlElevator(char layoutChar, uint16_t bitmap = kBitmap, uint16_t menu = kMenu,
                           uint16_t cursor = kCursor);

  platform::win::ColorRef GetColor() const override;
  void UpdateMenu(platform::win::Hmenu menu) override;
  void OnKey(unsigned key, unsigned mods) override;
  void Activate(CManualControlViewBase* view) override;
  void OnCommand(unsigned id, CManualControlViewBase* view) override;

  virtual void NoEffect() {}
  virtual void Raise() { SetFrame(kRaising); }
  virtual void Lower() { SetFrame(kLowering); }
  virtual void Stop() { SetFrame(kBetween); }

 protected:
  std::unique_ptr<CMCCtrlBitmap> MakeClone() const override;
};

class CMCCtrlStdServoValve : public CMCCtrlBitmap {
 public:
  static constexpr uint16_t kMenu = 3551, kCursor = 1046;
  static constexpr uint32_t kTargetWithModeDialog = 1193, kTargetDialog = 1194;
  static constexpr int kModeFirstId = 1025, kModeLastId = 1026, kTargetId = 1037, kTargetFurtherId = 1052;
  struct SKind {
    int32_t pictureType = 0;
    int32_t labelPosition = 0;  // 0 above, 1 below, 2 left, 3 right
    bool targetWithoutMode = false;
  };
  CMCCtrlStdServoValve(const SKind& kind, char layoutChar);
  static uint16_t BitmapOfPicture(int32_t pictureType);

  platform::win::ColorRef GetColor() const override;
  void UpdateMenu(platform::win::Hmenu menu) override;
  void Activate(CManualControlViewBase* view) override;
  void OnCommand(unsigned id, CManualControlViewBase* view) override;
  void Draw(platform::win::DeviceContext& dc) override;

  virtual void SetTarget(int /*mode*/, double /*target*/) {}
  virtual void SwitchOff() {}
  virtual void SetZeroTarget() {}
  // Asks for the target (and mode) in dialog 1193 (1194 without mode); OK calls SetTarget. False on Cancel.
  bool EditTarget(platform::win::Hwnd parent);
  // Where the target text of the extent goes, with its DrawText format.
  platform::win::Rect PlaceTargetText(platform::win::Size extent, unsigned& format) const;

  double GetTarget() const { return m_target; }
  void SetTargetValue(double target) { m_target = target; }
  int GetMode() const { return m_mode; }
  void SetMode(int mode) { m_mode = static_cast<uint8_t>(mode); }
  const SKind& GetKind() const { return m_kind; }

 protected:
  std::unique_ptr<CMCCtrlBitmap> MakeClone() const override;

 private:
  SKind m_kind;
  uint8_t m_mode = 1;
  double m_target = 0;
  platform::win::Rect m_lastText{};
};
