// CHVEditor: the base of every data editor. A form view hosted as a page of a document container,
// joined to the interaction hub under its document's file, with state locks that disable fields while
// the document's status has a bit of their mask, a status text for the container's status bar and a
// header text formatted with the current unit labels.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Str.h"
#include "persistence/files/HVIHub.h"
#include "ui/views/FormView.h"

class CContainer;
class CDataContainer;

class CHVEditor : public CHVFormView, public CBaseHVI {
 public:
  // The status text shown while a field shows an error and has no message of its own.
  static constexpr uint32_t kStatusTextId = 1713;

  // The window is made under the container's window (or parent, when given); a given data container
  // is snapshotted for Cancel and revert; a hosted editor becomes a page of its container; a file
  // joins the hub under (0, file) in state 1.
  CHVEditor(uint32_t templateId, CContainer* container, CDataContainer* data, const CFileSpec& file,
            const platform::win::Rect& rect = {}, platform::win::Hwnd parent = platform::win::kNoWindow);
  ~CHVEditor() override;

  // Editor operations.
  void AddStateLock(CHVField* field, uint16_t stateMask) override;
  void SetModified(bool modified) override;
  void ShowFieldMessage(const CStr& text) override;
  void OnFieldError(CHVField* field) override;
  void OnFieldErrorCleared(CHVField* field) override;
  void OnDestroying() override;

  // Hub notice: the status of the editor's own identity is applied to the state locks.
  void OnHubStateNotice(const SHVIIdentity& id, uint16_t status) override;

  // Disables every locked field whose mask shares a bit with the status; enables the others unless
  // keepEnabled.
  void ApplyStateLocks(uint16_t status, bool keepEnabled);
  // Asks the hub for the status of the editor's identity and applies it when a holder answered.
  void ApplyHubStateLocks(bool keepEnabled = false);
  // Joins the hub under the editor's file (again) in state 1; answers whether it is joined.
  bool JoinHub();

  // Scroll sizes with that total and a page of the client size.
  virtual void SetScrollSize(int width, int height);

  // Stores the header format and unit list and applies them (ApplyHeaderText).
  void SetHeaderText(const CStr& format, const CUnitList& units);
  // Formats the stored header with the current unit labels; the text becomes the editor's title and
  // the container's window text. Nothing with an empty format. Editors call it after unit changes.
  void ApplyHeaderText();

  // Runs when the window is being destroyed; empty by default.
  void SetEditorCallback(std::function<void()> callback) { m_onDestroying = std::move(callback); }

  // Interactive editors recalculate here; empty by default.
  virtual void Recalculate() {}
  // An editor opened as a pane by this one changed its data; the default recalculates.
  virtual void OnHostedEditorChanged() { Recalculate(); }

  const SHVIIdentity& GetHubIdentity() const { return m_identity; }
  const CFileSpec& GetFileSpec() const { return m_file; }
  uint16_t GetSubsetType() const { return m_subsetType; }
  CContainer* GetContainer() const { return m_container; }
  // A page made without a container joins the one whose window holds it (nothing when it has one).
  void JoinContainer(CContainer* container);
  CDataContainer* GetDataContainer() const { return m_data; }
  const CStr& GetStatusText() const { return m_statusText; }
  void SetStatusText(const CStr& text) { m_statusText = text; }
  const std::vector<std::pair<CHVField*, uint16_t>>& GetStateLocks() const { return m_stateLocks; }
  const CStr& GetHeaderFormat() const { return m_headerFormat; }

 private:
  void LeaveContainer();

  uint16_t m_subsetType = 0;
  CFileSpec m_file;
  SHVIIdentity m_identity;
  std::vector<std::pair<CHVField*, uint16_t>> m_stateLocks;
  CContainer* m_container;
  CDataContainer* m_data;
  CStr m_statusText;
  std::function<void()> m_onDestroying;
  CStr m_headerFormat;
  CUnitList m_headerUnits;
};
