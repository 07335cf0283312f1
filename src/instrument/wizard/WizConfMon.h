// The configure-and-monitor operations of a unit: CWizConfMonType says what one operation configures (its
// page), whether it may start and whether a monitor phase follows; CWizConfMonWizard runs it (states idle,
// configuring, monitoring, finished; Start is button 0, Close button 3); CWizConfMon is the unit-menu
// controller that opens its frame CWizConfMonFrame; CWizConfMonOp is the operation object of a type.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/Str.h"
#include "instrument/units/InstrumentController.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "instrument/wizard/WizzardState.h"
#include "persistence/containers/DataContainer.h"

class CHVFormDialog;
class CWizConfMonWizard;

class CWizConfMonOp {
 public:
  virtual ~CWizConfMonOp() = default;
  virtual void OnBegin() {}
  virtual void OnEnd() {}
  // Whether a wizard found in its monitor phase at program start is resumed.
  virtual bool CanResume() const { return false; }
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
  // The frame's default size in pixels.
  virtual int GetDefaultWidth() const { return 600; }
  virtual int GetDefaultHeight() const { return 500; }

  const SUnitViewDesc& GetWindow() const { return m_window; }
  uint16_t GetOperationNumber() const { return m_operationNumber; }
  uint32_t GetPageTemplate() const { return m_pageTemplate; }
  CWizConfMonOp* GetOperation() const { return m_operation.get(); }

 private:
  SUnitViewDesc m_window;
  uint16_t m_operationNumber;
  uint32_t m_pageTemplate;
  std::unique_ptr<CWizConfMonOp> m_operation;
};

class CWizConfMonWizard : public CWizzardHandler {
 public:
  enum EState : int32_t { kIdle = 0, kConfiguring = 1, kMonitoring = 2, kFinished = 3 };

  explicit CWizConfMonWizard(std::shared_ptr<CWizConfMonType> type);
  ~CWizConfMonWizard() override;

  void Begin() override;
  void End() override;
  void OnButton0() override;
  void OnButton3() override;
  std::shared_ptr<CModelessOwner> CreateStateView(platform::win::Hwnd parent) override;

  int32_t GetState() const { return m_state; }
  CWizConfMonType& GetType() const { return *m_type; }

 private:
  std::shared_ptr<CWizConfMonType> m_type;
  int32_t m_state = kIdle;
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
