// The compact editor page of a sample, method or default sample: the short editors of every part
// (information, tube, degas conditions, analysis conditions, adsorptive, report choice) with a button
// that adds a comment to the sample log and one that copies the settings of another sample file.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "persistence/files/HVIHub.h"
#include "ui/editors/Editor.h"

class CFileSpec;
class CGasAdsSample;
class CMethodCombo;
class CNoviceDegasCondEditor;
class CNoviceSampleTubeEditor;
class CNoviceSmpInfoSubEditor;
struct zEvent;

// Whether the application option "ShowDegasConditions" is on; the shell installs the query (on until
// then).
using ShowDegasConditionsQuery = std::function<bool()>;
void SetShowDegasConditionsQuery(ShowDegasConditionsQuery query);
bool IsShowDegasConditions();

class CGasAdsSimpleSampleEditor : public CHVEditor {
 public:
  static constexpr uint32_t kSampleTemplateId = 5431;
  static constexpr uint32_t kDefaultSampleTemplateId = 5366;
  static constexpr uint32_t kMethodTemplateId = 5541;
  static constexpr int kTubeLabelId = 10000;
  static constexpr int kTubeComboId = 10001;
  static constexpr int kDegasLabelId = 10002;
  static constexpr int kDegasComboId = 10003;
  static constexpr int kAnalysisConditionsId = 10005;
  static constexpr int kAdsorptiveId = 10007;
  static constexpr int kReportFrameId = 10008;
  static constexpr int kReportChoiceId = 10009;
  static constexpr int kCommentButtonId = 501;
  static constexpr int kCopySettingsButtonId = 500;
  static constexpr uint16_t kCopySettingsLockMask = 7;
  static constexpr uint32_t kTubeCapability = 0x40b;

  CGasAdsSimpleSampleEditor(uint32_t templateId, CGasAdsSample* document, CContainer* container,
                            platform::win::Hwnd parent = platform::win::kNoWindow);
  ~CGasAdsSimpleSampleEditor() override;

  void OnHubStateNotice(const SHVIIdentity& id, uint16_t status) override;
  bool IsModified() const override;
  // A change that gives the analysis adsorptive another gas or property flag is told to the sample.
  void SetModified(bool modified) override;

  bool OnAddComment(zEvent* event);
  bool OnCopySettings(zEvent* event);
  bool OnMethodChosen(zEvent* event);
  // Copies the parts of the sample file into the document (button 500 after the file was chosen).
  bool CopySettingsFrom(const CFileSpec& file);
  // Prepares the document from the method file (the method selector's choice).
  bool ApplyMethod(const CFileSpec& file);

  CGasAdsSample* GetDocument() const { return m_document; }
  CNoviceSmpInfoSubEditor* GetInfoSubEditor() const { return m_info; }
  CMethodCombo* GetMethodSelector() const { return m_methodSelector; }
  CNoviceSampleTubeEditor* GetTubeEditor() const { return m_tube; }
  CNoviceDegasCondEditor* GetDegasEditor() const { return m_degas; }
  uint16_t GetHubState() const { return m_hubState; }
  const SHVIIdentity& GetConditionsIdentity() const { return m_conditionsIdentity; }

 protected:
  // The file selector of button 500 (mode 3, sample files); false when nothing was chosen.
  virtual bool ChooseSampleFile(CFileSpec& file);
  bool HasControl(int id) const;
  void RefreshContainer();

 private:
  void JoinDocumentHub();
  // The analysis adsorptive's gas name and property flag; empty without analysis conditions.
  std::pair<CStr, bool> AnalysisGas() const;

  uint16_t m_hubState = 0;
  std::pair<CStr, bool> m_analysisGas;
  CGasAdsSample* m_document;
  CNoviceSmpInfoSubEditor* m_info = nullptr;
  SHVIIdentity m_documentIdentity;
  SHVIIdentity m_conditionsIdentity;
  CMethodCombo* m_methodSelector = nullptr;
  CNoviceSampleTubeEditor* m_tube = nullptr;
  CNoviceDegasCondEditor* m_degas = nullptr;
};

// The default sample's page: also its identification's sequence and file-name template fields.
class CGasAdsSimpleDefSampleEditor : public CGasAdsSimpleSampleEditor {
 public:
  CGasAdsSimpleDefSampleEditor(CGasAdsSample* document, CContainer* container,
                               platform::win::Hwnd parent = platform::win::kNoWindow);
};

// The method's page: also its numbering fields (sequence, own folder and numbering, template).
class CGasAdsSimpleMethodEditor : public CGasAdsSimpleSampleEditor {
 public:
  CGasAdsSimpleMethodEditor(CGasAdsSample* document, CContainer* container,
                            platform::win::Hwnd parent = platform::win::kNoWindow);
};

// The page the document's window opens on: the method, default-sample or sample page by the document.
CHVEditor* OpenSimpleSampleEditor(CGasAdsSample& document, CContainer* container);
