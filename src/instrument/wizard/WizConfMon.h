// The configure-and-monitor operations of a unit: CWizConfMonType says what one operation configures (its
// page), whether it may start and whether a monitor phase follows; CWizConfMonWizard runs it (states idle,
// configuring, monitoring, finished; Start is button 0, Close button 3; its state is kept as a subset of the
// unit's settings file so that a monitored run still going on the unit is picked up at the next start);
// CWizConfMon is the unit-menu controller that opens its frame CWizConfMonFrame; CWizConfMonOp is the
// operation object of a type and TWizConfMonOp the one of a type whose operation is a script run on the unit.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/Str.h"
#include "instrument/units/InstrumentController.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "instrument/wizard/WizzardState.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/subsets/CoordSubset.h"
#include "scripts/CalibConfirmCancel.h"
#include "scripts/ScrCommTransport.h"
#include "scripts/ScrScriptK614.h"

class CHVFormDialog;
class CWizConfMonWizard;

class CWizConfMonOp {
 public:
  virtual ~CWizConfMonOp() = default;
  virtual void OnBegin() {}
  virtual void OnEnd() {}
  // Whether a wizard found in its monitor phase at program start is resumed.
  virtual bool CanResume() const { return false; }
  // The monitor phase picked up again at program start.
  virtual void OnResume() {}
  // Close in the monitor phase: true when the wizard may end now; otherwise the operation ends it later.
  virtual bool OnStopRequest() { return true; }

  void SetWizard(CWizConfMonWizard* wizard) { m_wizard = wizard; }
  CWizConfMonWizard* GetWizard() const { return m_wizard; }

 private:
  CWizConfMonWizard* m_wizard = nullptr;
};

class CWizConfMonType : public CDataContainer {
 public:
  static constexpr uint32_t kTextStart = 2030;
  static constexpr uint32_t kTextClose = 2027;

  CWizConfMonType(const SUnitViewDesc& window, uint16_t operationNumber, uint32_t pageTemplate)
      : m_window(window), m_operationNumber(operationNumber), m_pageTemplate(pageTemplate) {}
  ~CWizConfMonType() override = default;

  void SetDefaults() override {}
  virtual std::unique_ptr<CWizConfMonOp> CreateOperation() { return std::make_unique<CWizConfMonOp>(); }
  virtual bool CanStart() const { return true; }
  virtual CStr GetTitle() const { return CStr(); }
  virtual bool HasMonitorPhase() const { return false; }
  virtual void OnBegin(CWizConfMonWizard& wizard);
  virtual void OnEnd();
  virtual bool OnCloseButton() { return true; }
  virtual bool OnStartButton() { return false; }
  virtual void OnCompleted() {}
  virtual void OnPageGone() {}
  // The configuring page under the parent (modeless); none without one.
  virtual CHVFormDialog* CreatePage(platform::win::Hwnd /*parent*/) { return nullptr; }
  // The view of the monitor phase under the parent (modeless); none without one.
  virtual CHVFormDialog* CreateMonitorView(platform::win::Hwnd /*parent*/, uint32_t /*flags*/) { return nullptr; }
  // The frame's default size in pixels.
  virtual int GetDefaultWidth() const { return 600; }
  virtual int GetDefaultHeight() const { return 500; }

  const SUnitViewDesc& GetWindow() const { return m_window; }
  uint16_t GetOperationNumber() const { return m_operationNumber; }
  uint32_t GetPageTemplate() const { return m_pageTemplate; }
  CWizConfMonOp* GetOperation() const { return m_operation.get(); }
  // A stored monitor phase: the operation object made again; true when it resumes.
  bool ResumeOperation(CWizConfMonWizard& wizard);

 private:
  SUnitViewDesc m_window;
  uint16_t m_operationNumber;
  uint32_t m_pageTemplate;
  std::unique_ptr<CWizConfMonOp> m_operation;
};

// The kept state of a wizard (a subset of the type's operation number): a 16-bit state, then the type's record.
class CWizConfMonState : public CCoordSubset {
 public:
  CWizConfMonState(CWizConfMonType& type, const CFileSpec& settings);
  uint16_t GetSubsetType() const override { return m_type.GetOperationNumber(); }
  void SetDefaults() override { state = 0; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  int32_t state = 0;

 private:
  CWizConfMonType& m_type;
};

class CWizConfMonWizard : public CWizzardHandler {
 public:
  enum EState : int32_t { kIdle = 0, kConfiguring = 1, kMonitoring = 2, kFinished = 3 };

  // A type with a monitor phase keeps the state in the settings file (none: not kept).
  CWizConfMonWizard(std::shared_ptr<CWizConfMonType> type, const CFileSpec& settings = CFileSpec());
  ~CWizConfMonWizard() override;

  void Begin() override;
  void End() override;
  void OnButton0() override;
  void OnButton3() override;
  std::shared_ptr<CModelessOwner> CreateStateView(platform::win::Hwnd parent) override;
  // The operation of the monitor phase succeeded: the type's completion.
  void OnOperationCompleted();
  // The operation of the monitor phase has ended: the wizard is finished.
  void OnOperationEnded();
  // A stored monitor phase whose operation resumes is taken up again; true when the wizard now monitors.
  bool ResumeStored();

  int32_t GetState() const { return m_state; }
  CWizConfMonType& GetType() const { return *m_type; }

 private:
  void SetState(int32_t state);

  std::shared_ptr<CWizConfMonType> m_type;
  int32_t m_state = kIdle;
  std::unique_ptr<CWizConfMonState> m_stored;
};

// The operation object of a type that runs a script on the unit: Start sends the type's script over the
// script transport and the monitor phase follows its run state (3 finished: the type's completion; 3 or 4: the
// end acknowledged; then 0: the wizard is finished). A Close while the script runs asks first (when the type
// has a title) and then stops the script. The unit is busy and one instrument operation counts while it runs.
// TType gives GetScriptTransport, GetConfig, GetTitle, GetStopQuestion and BuildScript (the script to send).
class CWizScriptOpBase : public CWizConfMonOp, public CScrStateNotify {
 public:
  static constexpr uint32_t kScriptCapacity = 1024;

  // question: asked before a running script is stopped; none: stopped at once.
  CWizScriptOpBase(CScrCommTransport* transport, std::shared_ptr<CInstConfigBase> config, CStr question);
  ~CWizScriptOpBase() override;

  // Sends the script; false when there is no transport or the script did not fit.
  bool StartScript(std::unique_ptr<CScrScriptBase> script);
  bool IsRunning() const { return m_running; }
  bool CanResume() const override;
  void OnResume() override;
  void OnEnd() override;
  bool OnStopRequest() override;
  void OnRunState(uint8_t state) override;
  CCalibConfirmCancel* GetStopConfirmation() const { return m_confirm.get(); }

 private:
  void BeginRun();
  void EndRun();

  CScrCommTransport* m_transport;
  std::shared_ptr<CInstConfigBase> m_config;
  CStr m_question;
  std::unique_ptr<CScrScriptBase> m_script;  // read by the channel until sent
  std::unique_ptr<CCalibConfirmCancel> m_confirm;
  bool m_running = false;
  bool m_sawEnd = false;
};

template <class TType>
class TWizConfMonOp : public CWizScriptOpBase {
 public:
  explicit TWizConfMonOp(TType& type)
      : CWizScriptOpBase(type.GetScriptTransport(), type.GetConfig(),
                         type.GetTitle().IsEmpty() ? CStr() : type.GetStopQuestion()),
        m_type(type) {}

  // The type's script sent.
  bool Start() { return StartScript(m_type.BuildScript()); }

 private:
  TType& m_type;
};

class CWizConfMon : public CInstrumentControllerBase {
 public:
  CWizConfMon(std::shared_ptr<CInstConfigBase> config, std::shared_ptr<CWizConfMonType> type);
  ~CWizConfMon() override;

  CInstrumentSystemFrame* CreateOperationFrame() override;
  void UpdateCommandState(uint32_t commandId) override;
  // While the wizard runs, or when its type may start.
  bool IsCommandEnabled() const;
  CWizConfMonWizard* GetConfMonWizard() const { return static_cast<CWizConfMonWizard*>(GetWizard()); }
  CWizConfMonType& GetType() const { return *m_type; }

 private:
  std::shared_ptr<CWizConfMonType> m_type;
};

class CWizConfMonFrame : public CInstrumentSystemFrame {
 public:
  explicit CWizConfMonFrame(CWizConfMon* controller);
  ~CWizConfMonFrame() override;

  int GetDefaultHeight() const override;
  int GetDefaultWidth() const override;
  void LayoutViews(int sizeType, int width, int height) override;
  void OnDestroying() override;

 protected:
  bool BuildFrameContents() override;

 private:
  CWizConfMon* m_owner;
};
