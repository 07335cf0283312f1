// The two calibrations a degas unit runs as scripts (pressure zero, servo valve): configure-and-monitor types
// whose Start sends the one-record script of the calibration and whose monitor view shows the manifold
// pressure while it runs; at its end the log entry, the message and the unit's record asked for again.
#pragma once

#include <cstdint>
#include <memory>

#include "degas/link/ManualKTRSrc.h"
#include "instrument/wizard/WizConfMon.h"
#include "ui/dialogs/FormDialog.h"

class CCalSystemKTR;
class CScrScriptKTR;

class CWizConfMonTypeKTR : public CWizConfMonType {
 public:
  // What a calibration hands to the base and uses itself.
  struct SIdentity {
    SUnitViewDesc window;
    uint16_t operationNumber;
    uint32_t pageTemplate;
    uint32_t title;
    uint32_t logText;
    uint32_t message;
  };
  static constexpr int kWidthChars = 77, kHeightLines = 22;
  static constexpr uint32_t kTextStopQuestion = 8625;

  CWizConfMonTypeKTR(CCalSystemKTR* system, const SIdentity& identity);
  ~CWizConfMonTypeKTR() override;

  std::unique_ptr<CWizConfMonOp> CreateOperation() override;
  bool CanStart() const override;
  CStr GetTitle() const override { return CStr::CStrFromId(m_identity.title); }
  bool HasMonitorPhase() const override { return true; }
  void OnBegin(CWizConfMonWizard& wizard) override;
  bool OnStartButton() override;
  void OnCompleted() override;
  CHVFormDialog* CreatePage(platform::win::Hwnd parent) override;
  CHVFormDialog* CreateMonitorView(platform::win::Hwnd parent, uint32_t flags) override;
  int GetDefaultWidth() const override;
  int GetDefaultHeight() const override;

  // For the operation object.
  CScrCommTransport* GetScriptTransport() const;
  // Asked before a running calibration is stopped (a format of the unit's title).
  CStr GetStopQuestion() const;
  std::shared_ptr<CInstConfigBase> GetConfig() const;
  std::unique_ptr<CScrScriptBase> BuildScript() const;

 protected:
  // The calibration's record.
  virtual bool AddRecord(CScrScriptKTR& script) const = 0;

 private:
  CCalSystemKTR* m_system;
  SIdentity m_identity;
};

class CCalTypeKTRZero : public CWizConfMonTypeKTR {
 public:
  static const SIdentity kIdentity;
  explicit CCalTypeKTRZero(CCalSystemKTR* system) : CWizConfMonTypeKTR(system, kIdentity) {}

 protected:
  bool AddRecord(CScrScriptKTR& script) const override;
};

class CCalTypeKTRServo : public CWizConfMonTypeKTR {
 public:
  static const SIdentity kIdentity;
  explicit CCalTypeKTRServo(CCalSystemKTR* system) : CWizConfMonTypeKTR(system, kIdentity) {}

 protected:
  bool AddRecord(CScrScriptKTR& script) const override;
};

// The view of a running script calibration: the manifold pressure (control 172, label 171).
class CCalKTRMonitor : public CHVFormDialog, public CManualKTRSnk {
 public:
  static constexpr uint32_t kTemplate = 5075;
  static constexpr int kLabel = 171, kPressure = 172;

  CCalKTRMonitor(platform::win::Hwnd parent, CManualKTRSrc* source);
  ~CCalKTRMonitor() override;

  bool AttachFields() override;
  void OnManifoldPressure(double manifold) override;
  // Controls 171 and 172 shown (hidden at construction).
  void ShowReadings();
  const CStr& GetPressureText() const { return m_pressure; }

 private:
  CManualKTRSrc* m_source;
  CStr m_pressure;
  bool m_shown = false;
};
