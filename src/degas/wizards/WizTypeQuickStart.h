// CWizTypeQuickStart: the wizard that edits the six degas conditions a degas unit starts with from its front
// panel. Each row opens the conditions editor of its port; the values at the page's fill (kept in temporary
// degas-conditions files beside the unit's state file, removed when the wizard closes) are what Close with
// "No" puts back.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "degas/wizards/WizTypeDegas.h"
#include "foundation/messages/UserMessage.h"
#include "ui/container/Container.h"

class CDegasCond;
class CInstConfigQ41;

namespace NKTR {
class CQuickStartData;
}

class CWizTypeQuickStart : public CWizTypeSelect, public CContainer::CObserver {
 public:
  static constexpr uint16_t kOperationNumber = 1393;
  static constexpr uint32_t kPageTemplate = 5082;
  static constexpr uint32_t kTextApply = 2034, kTextClose = 2028, kTextSaveQuestion = 8538;
  static constexpr int kNamesPerPort = 100;
  static const SUnitViewDesc kWindow;
  using Asker = std::function<SMessageReply(const CStr& question)>;

  CWizTypeQuickStart(std::shared_ptr<NKTR::CQuickStartData> data, std::shared_ptr<CInstConfigQ41> config);
  ~CWizTypeQuickStart() override;

  int GetDefaultWidth() const override;
  int GetDefaultHeight() const override;
  void FillPage() override;
  void OnRowButton(int port) override;
  bool StartSelected() override;
  bool MayClose() override;
  void OnSelectEnd() override;

  // The editor's notices: a change marks the edits, its closing gives the rows back.
  void OnContainerNotice(CContainer*) override { m_modified = true; }
  void OnContainerSaved(CContainer*) override { m_modified = true; }
  void OnContainerEvent(CContainer*, intptr_t) override { m_modified = true; }
  void OnContainerClosing(CContainer* container) override;

  bool IsModified() const { return m_modified; }
  const CDegasCond* GetTemporary(int port) const { return m_temporary[static_cast<size_t>(port)].get(); }
  // The temporary file of the port's fill (empty when none).
  CFileSpec GetTemporaryFile(int port) const;
  void SetAsker(Asker asker) { m_asker = std::move(asker); }

 private:
  // The temporary conditions released and their files removed.
  void ReleaseTemporaries();

  std::shared_ptr<NKTR::CQuickStartData> m_data;
  std::shared_ptr<CInstConfigQ41> m_config;
  std::array<std::unique_ptr<CDegasCond>, kKTRPortCount> m_temporary;
  CContainer* m_editor = nullptr;
  bool m_modified = false;
  Asker m_asker;
};
