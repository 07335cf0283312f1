// The preparation unit's status window: a floating frame (CShowOndrixStatusFrame) with one form view
// (CShowOndrixStatusDlg, template 5070) that shows the six ports and acts on them; the set-point dialog
// (COndrixTempDlg, template 5056). The unit pushes every change of a port into the view.
#pragma once

#include <array>
#include <cstdint>

#include "degas/prep/Ondrix.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "ui/dialogs/AutoReposition.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/views/FormView.h"
#include "ui/views/ViewFrame.h"

class CHVButtonField;
class CHVStaticField;
class CShowOndrixStatusFrame;
struct zEvent;

class CShowOndrixStatusDlg : public CHVFormView, public CUnitSelectionChangeNotify, public COndrixStatusView {
 public:
  static constexpr uint32_t kTemplateId = 5070;
  static constexpr int kValveButton = 100;
  static constexpr int kSetPointButton = 106;
  static constexpr int kSkipButton = 113;
  static constexpr int kCancelButton = 119;
  static constexpr int kSampleText = 125;
  static constexpr int kStatusText = 131;
  static constexpr int kTemperatureText = 137;
  static constexpr int kValveText = 143;

  CShowOndrixStatusDlg(CShowOndrixStatusFrame* frame, COndrix* unit);
  ~CShowOndrixStatusDlg() override;

  void ShowPortSampleText(int port, const CStr& text) override;
  void ShowPortStatusText(int port, const CStr& text) override;
  void ShowPortTemperature(int port, uint16_t value) override;
  void ShowPortSetPoint(int port, uint16_t value) override;
  void ShowPortValve(int port, bool open) override;
  void BringUp() override;
  void Close() override;
  platform::win::Hwnd GetOwnerWindow() const override;
  void OnUnitSelectionChanged() override;

  const CStr& GetTitle() const { return m_title; }
  CStr GetControlText(int id) const;
  void ForgetUnit() { m_unit = nullptr; }
  // The handlers (the port is the control id minus the row's first id).
  bool OnCancel(zEvent* event);
  bool OnSkip(zEvent* event);
  bool OnValve(zEvent* event);
  bool OnSetPoint(zEvent* event);
  // The user's choice of set-point (the dialog, or a test's answer): false when cancelled.
  using SetPointChooser = std::function<bool(CShowOndrixStatusDlg& view, int port, double& value)>;
  static void SetSetPointChooser(SetPointChooser chooser);

 private:
  void SetText(int id, const CStr& text);
  void ShowTemperatureText(int port);
  static int PortOf(zEvent* event, int first);

  CShowOndrixStatusFrame* m_frame;
  COndrix* m_unit;
  CStr m_title;
  std::array<uint16_t, COndrix::kPorts> m_temperature{};
  std::array<uint16_t, COndrix::kPorts> m_setPoint{};
  std::array<uint16_t, COndrix::kPorts> m_valve{};
};

class CShowOndrixStatusFrame : public CHVViewFrame {
 public:
  static constexpr int kMinWidth = 763;
  static constexpr int kMinHeight = 595;

  explicit CShowOndrixStatusFrame(COndrix* unit);
  ~CShowOndrixStatusFrame() override;

  // Creates the frame and its view; null when it cannot be made.
  static CShowOndrixStatusDlg* Open(COndrix& unit);

  bool BuildContents() override;
  void RemoveView(CHVFrameInterface* view) override;
  void OnClosing() override;
  void OnDestroying() override;
  void OnSized(int type, int cx, int cy) override;
  CShowOndrixStatusDlg* GetView() const { return m_view; }

 private:
  COndrix* m_unit;
  CShowOndrixStatusDlg* m_view = nullptr;
  CAutoReposition m_placement;
};

class COndrixTempDlg : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 5056;
  static constexpr int kValueId = 200;
  static constexpr int kLabelId = 201;
  static constexpr int kUnitId = 202;

  COndrixTempDlg(platform::win::Hwnd parent, int port, double initial);
  bool AttachFields() override;
  double GetValue() const { return m_value.GetValue(); }

 private:
  int m_port;
  DKVTempTarget m_value;
};

// The unit's information dialog (template 5057), run modally over the main window.
class COndrixInfoDlg : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 5057;
  explicit COndrixInfoDlg(COndrix& unit);
  bool AttachFields() override;

 private:
  COndrix& m_unit;
};

// Makes every unit's status window the real one.
void InstallOndrixStatusWindow();
