// The degas unit's six-row wizards: CWizTypeSelect is a configure-and-monitor type whose page
// (CWizTypeSelect::CView) shows one row per port with a text, a button and, for the degas wizard, a clear
// button. CWizTypeDegas lets the operator choose a sample or degas-conditions file per port and starts one
// degas for all of them; NWizConfMon::CWizOpConfirmOnly is the operation object of types without a monitor
// phase.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "degas/KTRLayouts.h"
#include "foundation/files/FileSpec.h"
#include "instrument/wizard/WizConfMon.h"
#include "ui/dialogs/FormDialog.h"
#include "ui/fileselect/FileSelectMode.h"

class CDegasCond;
class CDegasSystemInterfaceQ41;
class CInstConfigQ41;

namespace NKTR {
class CDegasSamplesData;
}

namespace NWizConfMon {
class CWizOpConfirmOnly : public CWizConfMonOp {};
}  // namespace NWizConfMon

class CWizTypeSelect : public CWizConfMonType {
 public:
  static constexpr int kLabelId = 100, kSecondLabelId = 110, kRowTextId = 120, kRowButtonId = 130, kClearButtonId = 140;

  class CView : public CHVFormDialog {
   public:
    CView(platform::win::Hwnd parent, CWizTypeSelect* type);
    ~CView() override;
    // The row's text shown and its controls enabled or disabled.
    void ShowRow(int port, const CStr& text, bool enabled);
    void ForgetType() { m_type = nullptr; }

   protected:
    bool OnInitDialog(const platform::win::MessageCall& call) override;
    platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;

   private:
    CWizTypeSelect* m_type;
  };

  CWizTypeSelect(const SUnitViewDesc& window, uint16_t operationNumber, uint32_t pageTemplate, bool clearButtons);
  ~CWizTypeSelect() override;

  std::unique_ptr<CWizConfMonOp> CreateOperation() override {
    return std::make_unique<NWizConfMon::CWizOpConfirmOnly>();
  }
  void OnBegin(CWizConfMonWizard& wizard) override;
  void OnEnd() override;
  bool OnCloseButton() override;
  bool OnStartButton() override;
  CHVFormDialog* CreatePage(platform::win::Hwnd parent) override;

  virtual void FillPage() = 0;
  virtual void OnRowButton(int port) = 0;
  virtual void OnClearButton(int /*port*/) {}
  virtual bool StartSelected() = 0;
  virtual bool MayClose() { return true; }
  virtual void OnSelectBegin() {}
  virtual void OnSelectEnd() {}

  // Row text i becomes the text; the row is enabled or disabled (on the page when it is there).
  void SetRow(int port, const CStr& text, bool enabled);
  const CStr& GetRowText(int port) const { return m_rows[static_cast<size_t>(port)].text; }
  bool IsRowEnabled(int port) const { return m_rows[static_cast<size_t>(port)].enabled; }
  void EnableStart(bool enabled);
  bool IsStartEnabled() const;
  bool HasClearButtons() const { return m_clearButtons; }
  bool HasEnded() const { return m_ended; }
  CWizConfMonWizard* GetRunningWizard() const { return m_wizard; }
  using CWizConfMonType::OnPageGone;
  void OnPageGone(CView* page) {
    if (m_page == page) m_page = nullptr;
  }
  CView* GetPage() const { return m_page; }

 private:
  struct SRow {
    CStr text;
    bool enabled = true;
  };
  bool m_clearButtons;
  std::array<SRow, kKTRPortCount> m_rows;
  CWizConfMonWizard* m_wizard = nullptr;
  CView* m_page = nullptr;
  bool m_ended = true;
};

class CWizTypeDegas : public CWizTypeSelect {
 public:
  static constexpr uint16_t kOperationNumber = 1392;
  static constexpr uint32_t kPageTemplate = 5081;
  static constexpr uint32_t kTextTooFewPorts = 2606;
  static constexpr uint32_t kTextSameSample = 8419;
  static constexpr uint32_t kTextNotSample = 8420;
  static constexpr uint32_t kTextWrongStatus = 8421;
  static constexpr uint32_t kTextBusy = 8422;
  static constexpr uint32_t kTextCaption = 1613;
  static constexpr uint32_t kTextSamplePattern = 8537;
  static constexpr uint32_t kTextDegasPattern = 8323;
  static const SUnitViewDesc kWindow;

  // The files the operator chose from a port's row (empty: cancelled).
  using FileChooser = std::function<std::vector<CFileSpec>(int port)>;
  // The collected problems (modal: the choice of files; else the start).
  using ProblemReporter = std::function<void(const CStr& text, bool modal)>;

  CWizTypeDegas(CDegasSystemInterfaceQ41* model, std::shared_ptr<CInstConfigQ41> config,
                std::shared_ptr<NKTR::CDegasSamplesData> samples);
  ~CWizTypeDegas() override;

  bool CanStart() const override;
  int GetDefaultWidth() const override;
  int GetDefaultHeight() const override;
  void FillPage() override;
  void OnRowButton(int port) override;
  void OnClearButton(int port) override;
  bool StartSelected() override;
  void OnSelectBegin() override;
  void OnSelectEnd() override;

  // The files of the rows: the j-th to the j-th free port from the row on; false (nothing assigned) when
  // there are fewer free ports or a file does not fit.
  bool AssignFiles(int port, const std::vector<CFileSpec>& files);
  const CFileSpec& GetChosenFile(int port) const { return m_chosen[static_cast<size_t>(port)]; }
  void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
  // The selector's mode for a port's row: the files must exist; only the first row takes several.
  static SFileSelectMode ChooseFilesMode(int port, bool samples);
  void SetProblemReporter(ProblemReporter reporter) { m_reporter = std::move(reporter); }

 private:
  std::vector<CFileSpec> ChooseFiles(int port) const;
  void Report(const CStr& text, bool modal) const;
  bool IsStateFree(int port) const;

  CDegasSystemInterfaceQ41* m_model;
  std::shared_ptr<CInstConfigQ41> m_config;
  std::shared_ptr<NKTR::CDegasSamplesData> m_samples;
  std::array<CFileSpec, kKTRPortCount> m_chosen;
  FileChooser m_chooser;
  ProblemReporter m_reporter;
};
