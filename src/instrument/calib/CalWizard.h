// The calibrations that run as wizards in an operation window of their own. CCalWizardBase is the wizard: a
// phase word and settings kept as a subset of the unit's settings file, the script it builds from them and
// sends over the unit's script channel, the run state it follows and the question before a running script is
// cancelled; a wizard whose script still runs on the analyzer at start-up is picked up again.
// CCalWizardController binds the wizard's unit-menu command and opens its frame, CCalWizardFrame shows the
// wizard's step view over its button bar, CCalWizardOpView is the running step's view of live readings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "instrument/model/ManualSrc.h"
#include "instrument/model/StatusSrc.h"
#include "instrument/units/InstrumentController.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "instrument/wizard/WizzardState.h"
#include "persistence/subsets/CoordSubset.h"
#include "scripts/CalibConfirmCancel.h"
#include "scripts/ScrCommTransport.h"
#include "ui/dialogs/FormDialog.h"

class CInstConfigK614;
class CInstLog;
class CScrScriptK614;
class CModelessOwner;
class CCalInfo;

// What a calibration wizard works with: the unit's configuration, script channel, sources and log.
struct SCalWizardRefs {
  std::shared_ptr<CInstConfigK614> config;
  CScrCommTransport* transport = nullptr;
  CManualSrc* manual = nullptr;
  CStatusSrc* status = nullptr;
  std::shared_ptr<CInstLog> log;
  CCalInfo* info = nullptr;
};

// The particulars of one calibration.
struct SCalWizardDesc {
  uint16_t subsetType = 0;
  uint32_t runningPhase = 2;
  uint32_t cancelText = 0;
  bool wideEnd = false;  // the phase is a 32-bit field of the record
};

class CCalWizardBase : public CWizzardHandler, public CCoordSubset, public CScrStateNotify {
 public:
  static constexpr uint32_t kTextStart = 2030, kTextCancel = 2027, kTextNoNitrogen = 30044;
  static constexpr int kScriptCapacity = 2048;

  CCalWizardBase(CInstrumentControllerBase* controller, SCalWizardRefs refs, const SCalWizardDesc& desc);
  ~CCalWizardBase() override;

  // CWizzardHandler
  void OnButton0() override;
  void OnButton3() override;
  void Begin() override;
  void End() override;
  std::shared_ptr<CModelessOwner> CreateStateView(platform::win::Hwnd parent) override;
  // CScrStateNotify
  void OnRunState(uint8_t state) override;
  // CCoordSubset
  uint16_t GetSubsetType() const override { return m_desc.subsetType; }
  uint8_t GetVersion() const override { return 2; }

  uint32_t GetPhase() const { return m_phase; }
  bool IsRunning() const { return m_phase == m_desc.runningPhase; }
  CCalibConfirmCancel* GetCancelConfirmation() const { return m_confirm.get(); }
  const std::shared_ptr<CInstConfigK614>& GetConfig() const { return m_refs.config; }
  const SCalWizardRefs& GetRefs() const { return m_refs; }
  CInstrumentControllerBase* GetController() const { return m_controller; }
  // The window of the hosted step view (or the frame's, or the main window's).
  platform::win::Hwnd GetViewWindow() const;
  // Writes the record into the settings file at once.
  bool SaveRecord();

 protected:
  // Read, resume check, buttons, listener: the end of every concrete wizard's construction.
  void Init();
  // The phase, in the record's width.
  bool ReadPhase(std::istream& in);
  bool WritePhase(std::ostream& out) const;
  void SetPhase(uint32_t phase) { m_phase = phase; }

  virtual bool NeedsNitrogen() const { return false; }
  // What the settings step starts from (Begin, before the phase becomes 1).
  virtual void Prepare() {}
  // The script records of the run.
  virtual void BuildScript(CScrScriptK614& script) = 0;
  // The text and event of a finished run.
  virtual void OnCompleted() = 0;
  virtual CHVFormDialog* CreateSettingsView(platform::win::Hwnd parent) = 0;
  virtual CHVFormDialog* CreateOperationView(platform::win::Hwnd parent) = 0;
  // The user message and the calibration event of a completion text (a format of the unit's name).
  void Complete(uint32_t textId);
  // Starts the run: the script, the phase, the instrument operation and the cancel question.
  void StartRun();
  void MakeCancelConfirmation();
  void DropCancelConfirmation() { m_confirm.reset(); }
  // Low 32 bits of the wall time.
  static uint32_t StartTime();

 private:
  CInstrumentControllerBase* m_controller;
  SCalWizardRefs m_refs;
  SCalWizardDesc m_desc;
  uint32_t m_phase = 0;
  std::unique_ptr<CCalibConfirmCancel> m_confirm;
  // The sent script: the channel reads it until the message has gone.
  std::unique_ptr<CScrScriptK614> m_script;
};

// The wizards that measure (port volumes, volumes): the recorded data of their run, asked for one request at a
// time, and the results phase they enter when the run has ended.
class CCalMeasuringWizard : public CCalWizardBase, public CScrDataNotify {
 public:
  // A reply of recorded data: its value channels and the whole records it holds.
  struct SRecords {
    const uint8_t* data = nullptr;
    uint16_t channels = 0;
    uint32_t stride = 0;
    uint32_t count = 0;
    // Value k of record j.
    double Value(uint32_t j, int k) const;
  };

  CCalMeasuringWizard(CInstrumentControllerBase* controller, SCalWizardRefs refs, const SCalWizardDesc& desc);

  void OnBlockCountChanged(uint16_t block, uint16_t counter1, uint16_t counter2) override;

 protected:
  void RequestRecords();
  void ClearRecordRequest() { m_requested = 0; }
  // Run state 3 or 4: the final records asked for again (a reply that carried none leaves the mark set), the end
  // acknowledged, the cancel question dropped.
  void FetchFinalRecords();
  // Run state 0 after data: the results phase, the instrument operation no longer counted.
  void EnterResults(uint32_t resultsPhase);
  // The reply's records; false for a reply too short to hold its header.
  static bool ParseRecords(const uint8_t* records, uint32_t size, SRecords& out);
  // Records that lack a value the wizard needs: a system event of the unit with the text (a format of its name).
  void LogMissingValues(uint32_t textId) const;

 private:
  uint8_t m_requested = 0;
};

class CCalWizardController : public CInstrumentControllerBase {
 public:
  enum class ERule { NotBusy, ServiceNotBusy, ServicePhaseOrNotBusy };
  CCalWizardController(std::shared_ptr<CInstConfigK614> config, const SUnitViewDesc& desc, ERule rule, int heightLines,
                       int widthChars);
  ~CCalWizardController() override;

  CInstrumentSystemFrame* CreateOperationFrame() override;
  void UpdateCommandState(uint32_t commandId) override;
  bool IsCommandEnabled() const;
  CCalWizardBase* GetCalWizard() const { return static_cast<CCalWizardBase*>(GetWizard()); }

 protected:
  // Takes the wizard and opens the window when a run was picked up.
  void Install(std::unique_ptr<CCalWizardBase> wizard);

 private:
  std::shared_ptr<CInstConfigK614> m_config;
  ERule m_rule;
  int m_heightLines;
  int m_widthChars;
};

class CCalWizardFrame : public CInstrumentSystemFrame {
 public:
  CCalWizardFrame(CCalWizardController* controller, std::shared_ptr<CInstConfigK614> config, int heightLines,
                  int widthChars);
  ~CCalWizardFrame() override;

  int GetDefaultHeight() const override { return m_height; }
  int GetDefaultWidth() const override { return m_width; }
  void LayoutViews(int sizeType, int width, int height) override;
  void OnDestroying() override;

 protected:
  bool BuildFrameContents() override;

 private:
  CCalWizardController* m_owner;
  std::shared_ptr<CInstConfigK614> m_config;
  int m_height;
  int m_width;
};

// The running step's view of pressure zero, matching and servo: the readings (each calibration's) and the
// status line (control 112) from the port-0 message texts.
class CCalWizardOpView : public CHVFormDialog, public CManualSnk, public CStatusSnk {
 public:
  static constexpr int kStatusLine = 112;
  CCalWizardOpView(platform::win::Hwnd parent, uint32_t templateId, CCalWizardBase* wizard, CManualSrc* manual,
                   CStatusSrc* status, int statusLine = kStatusLine);
  ~CCalWizardOpView() override;

  bool AttachFields() override;
  void OnPortMessage(int port, uint8_t shown, const CStr& text) override;
  void OnPortMessageFormat(int port, const CStr& first, const CStr& second) override;
  // The composed status line.
  CStr GetStatusText() const;

 protected:
  void SetControlText(int id, const CStr& text);
  void ShowControl(int id, bool shown);
  CCalWizardBase* m_wizard;

 private:
  void UpdateStatusLine();
  int m_statusLine;
  CStr m_portMessage;
  CStr m_firstFormat;
  CStr m_secondFormat;
};

// The settings step's view: a form on its template whose fields the wizard binds; the set-up runs once the
// controls exist.
class CCalWizardSettingsView : public CHVFormDialog {
 public:
  CCalWizardSettingsView(platform::win::Hwnd parent, uint32_t templateId,
                         std::function<void(CCalWizardSettingsView&)> setUp = nullptr)
      : CHVFormDialog(parent, templateId), m_setUp(std::move(setUp)) {
    SetModeless(true);
  }
  bool AttachFields() override;

 private:
  std::function<void(CCalWizardSettingsView&)> m_setUp;
};

namespace NCalWizard {
void SetItemText(platform::win::Hwnd dialog, int id, const CStr& text);
void ShowItem(platform::win::Hwnd dialog, int id, bool shown);
// The caption "Po (unit)" of the saturation-pressure check and label.
CStr PoCaption();
// A reading as text with its unit label through a pressure format of the given digits and decimals.
CStr FormatReading(uint32_t textId, double value, int width, int decimals);
}  // namespace NCalWizard
