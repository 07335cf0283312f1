// CAnalysisSamplesSubEditor: the samples of an analysis (CAnalysisSamplesData) in a form of the operation
// that owns the list, one row of controls per port: the sample file and description, buttons that make,
// choose, edit and clear the port's sample, optional mass fields, and in method mode a method selector
// from which every port's sample is made. It keeps the rows, the list and the open sample windows in step:
// it watches the windows of the ports' files, hears of every written sample and answers the hub for the
// sample files it holds. A dialog without a row's controls keeps the port in the list.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "persistence/files/HVIHub.h"
#include "sample/BaseEvtNotify.h"
#include "sample/info/SampleMass.h"
#include "ui/container/Container.h"
#include "ui/editors/EditorBase.h"

class CAnalysisSamplesData;
class CHVButtonField;
class CHVTextEditField;
class CMassFieldsSubEditor;
class CMethodCombo;
class CSampleBase;
class CSampleDocument;
struct zEvent;

class CAnalysisSamplesSubEditor : public CSubEditor,
                                  public CBaseHVI,
                                  public CBaseEvtNotify<CSampleBase>,
                                  public CContainer::CObserver {
 public:
  // Control ids of a row: the base plus the port number.
  static constexpr int kNewButtonBase = 550;
  static constexpr int kBrowseButtonBase = 600;
  static constexpr int kEditButtonBase = 650;
  static constexpr int kClearButtonBase = 700;
  static constexpr int kFileFieldBase = 750;
  static constexpr int kDescriptionFieldBase = 800;
  static constexpr int kDescriptionLength = 51;
  static constexpr int kShownPathChars = 54;
  // Method controls and the details of the first loaded sample.
  static constexpr int kMethodSelectorId = 1169;
  static constexpr int kEditMethodId = 806;
  static constexpr int kClearAllId = 807;
  static constexpr int kCommentsId = 1117;
  static constexpr int kLine2Id = 1043;
  static constexpr uint32_t kMethodLabelId = 1834;
  static constexpr uint32_t kApplyMethodQuestionId = 3732;

  // Makes every row and loads each port's sample, then the method controls; the owner attaches the
  // fields. The method value is the document type the selector lists methods for.
  CAnalysisSamplesSubEditor(CHVEditorBase* owner, std::shared_ptr<CAnalysisSamplesData> list, bool massFields,
                            uint16_t methodValue);
  // Leaves the watched windows (their hold flags set) and the listeners of written samples.
  ~CAnalysisSamplesSubEditor() override;

  void Refresh() override;
  virtual void Commit();

  virtual void UpdateRowFromSample(uint32_t port);
  virtual void ApplyRowToSample(uint32_t port);
  // Closes the ports' windows, commits the rows and saves every loaded sample; false when a window stays.
  virtual bool Finish();
  virtual void ShowRow(uint32_t port, bool show);
  virtual void UpdateRowEnable(uint32_t port);
  virtual bool PrepareEdit(uint32_t port);
  // Names the file of a new sample made from the method; the file comes with a free sample file name.
  virtual void MakeNewSampleFileName(CFileSpec& file, const CFileSpec& methodFile);
  virtual void NewSample(uint32_t port);
  virtual void BrowseSamples(uint32_t port, bool several);
  virtual void EditSample(uint32_t port);
  virtual void ClearPort(uint32_t port);
  virtual void EnableRow(uint32_t port, bool active, bool busy);
  // The subset type the method file opens as (0: the file's own main type).
  virtual uint16_t MethodDocumentType() const { return 0; }

  // Every valid port gets a new sample file made from the method.
  void ChooseMethod(const CFileSpec& method);
  void EditMethod();
  void UpdateMethodButtons();
  void AdoptSampleAsMethod(CSampleDocument& sample);
  void ShowSampleDetails(const CSampleDocument* sample);

  // Window and listener notices.
  void OnWindowClosing(CContainer* window);
  void OnNewDocumentStored(CContainer* window);
  void OnWindowReplaced(CContainer* oldWindow, CContainer* newWindow);
  void OnSampleWritten(const CFileSpec& file, const CFileSpec& target) override;
  void OnContainerBuilt(CContainer*) override { Refresh(); }
  void OnContainerClosing(CContainer* window) override { OnWindowClosing(window); }
  void OnContainerSaved(CContainer* window) override;
  void OnContainerEvent(CContainer* window, intptr_t argument) override;
  // In method mode the ports' files are in state 2 (granted); otherwise not concerned.
  EHVIResponse AskStatus(const SHVIIdentity& id, uint16_t& status) override;

  bool IsMethodMode() const { return m_methodMode; }
  const CStr& GetRowFileText(uint32_t port) const { return m_rows[port].fileText; }
  const CStr& GetRowDescription(uint32_t port) const { return m_rows[port].description; }
  CSampleMass& GetRowMass(uint32_t port) { return *m_rows[port].mass; }
  const CFileSpec& GetPendingNewFile(uint32_t port) const { return m_rows[port].pendingNew; }
  const CFileSpec& GetPendingSavedFile(uint32_t port) const { return m_rows[port].pendingSaved; }
  const CStr& GetMethodText() const { return m_methodText; }
  CAnalysisSamplesData& GetList() const { return *m_list; }

 private:
  struct SRow {
    CHVTextEditField* fileField = nullptr;
    CHVTextEditField* descriptionField = nullptr;
    CHVButtonField* newButton = nullptr;
    CHVButtonField* browseButton = nullptr;
    CHVButtonField* editButton = nullptr;
    CHVButtonField* clearButton = nullptr;
    CMassFieldsSubEditor* massEditor = nullptr;  // owned by the owner editor
    CStr fileText;
    CStr description;
    std::unique_ptr<CSampleMass> mass = std::make_unique<CSampleMass>();
    CFileSpec pendingNew;
    CFileSpec pendingSaved;
  };

  bool HasControl(int id) const;
  void BuildRow(uint32_t port, bool massFields);
  void BuildMethodControls(uint16_t methodValue);
  bool OnRowButton(zEvent* event);
  bool OnEditMethodClicked(zEvent* event);
  bool OnClearAllClicked(zEvent* event);
  bool OnMethodChosen(zEvent* event);
  void Watch(CContainer* window);
  void UpdateOwnerButtons();
  void EnableMethodButtons(bool editMethod, bool clearAll);
  void ShowMethodText(const CStr& text);
  bool MethodFileExists() const;
  void JoinHubAs(const CFileSpec& file);
  void LeaveHubAs(const CFileSpec& file);
  // The port whose file (or pending new file) is the window's.
  static CFileSpec WindowFile(const CContainer* window);
  void ShowFirstLoadedDetails();

  std::shared_ptr<CAnalysisSamplesData> m_list;
  std::vector<SRow> m_rows;
  CMethodCombo* m_methodSelector = nullptr;
  CHVButtonField* m_editMethod = nullptr;
  CHVButtonField* m_clearAll = nullptr;
  bool m_methodMode = false;
  CStr m_methodText;
  CStr m_methodLabel;
  // Sample files this editor made (new rows, files made from a method): the only ones it deletes.
  std::set<CStr> m_madeFiles;
  std::vector<SHVIIdentity> m_hubIdentities;
  // The windows this editor observes, by handle, so that it leaves only those still there.
  std::vector<std::pair<platform::win::Hwnd, CContainer*>> m_watched;
};
