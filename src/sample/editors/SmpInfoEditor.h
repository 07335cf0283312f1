// The editors of a sample information: the sample's own page (lines, mass, comments, how the data are
// obtained, the tube) and the page of the default sample and of methods, which also edits the line
// labels and the identification of new samples.
#pragma once

#include <cstdint>

#include "ui/editors/Editor.h"

class CFileSpec;
class CGasAdsSample;
class CGasAdsSmpInfo;
class CMethodCombo;
class CNoviceSampleTubeEditor;
class CSampleInformationBase;
class NewSampleIDControl;
struct zEvent;

class CSmpInfoEditorBase : public CHVEditor {
 public:
  static constexpr int kDataTypeFirstId = 1074;
  static constexpr int kDataTypeLastId = 1075;
  static constexpr uint32_t kChangeQuestionId = 1820;
  static constexpr uint32_t kChangeRefusedId = 1810;

  CSmpInfoEditorBase(uint32_t templateId, CSampleInformationBase* info, CGasAdsSample* document, CContainer* container,
                     platform::win::Hwnd parent);

  // The line labels, and lines 2 to 4 shown only while not hidden.
  void ShowLineLabels();
  virtual int OnDataTypeChanged();
  // Asks the hub's participants (and, unless the sample holds no data, the user) about the change.
  virtual bool CanChangeDataType(uint16_t newValue);
  virtual int ApplyMethodSelection();
  bool OnDataTypeEvent(zEvent* event);
  bool OnMethodEvent(zEvent* event);

  uint16_t GetCachedDataType() const { return m_cachedDataType; }

 protected:
  bool HasControl(int id) const;

  CSampleInformationBase* m_info;
  CGasAdsSample* m_document;
  uint16_t m_cachedDataType;
  CMethodCombo* m_methodCombo = nullptr;
};

class CGasAdsSmpInfoEditor : public CSmpInfoEditorBase {
 public:
  static constexpr uint32_t kTemplateId = 5364;
  CGasAdsSmpInfoEditor(CGasAdsSmpInfo* info, CGasAdsSample* document, CContainer* container,
                       platform::win::Hwnd parent = platform::win::kNoWindow);

  bool OnAddLogEntry(zEvent* event);
  CNoviceSampleTubeEditor* GetTubeEditor() const { return m_tubeEditor; }

 private:
  CGasAdsSmpInfo* m_smpInfo;
  CNoviceSampleTubeEditor* m_tubeEditor = nullptr;
  bool m_tubeComboWasEnabled = false;
};

// The default sample's (template 5363) and a method's (5540, method mode) information page.
class CGasAdsDefSmpInfoEditor : public CHVEditor {
 public:
  static constexpr uint32_t kDefaultTemplateId = 5363;
  static constexpr uint32_t kMethodTemplateId = 5540;
  CGasAdsDefSmpInfoEditor(uint32_t templateId, CGasAdsSmpInfo* info, NewSampleIDControl* control,
                          CGasAdsSample* document, CContainer* container, bool methodMode,
                          platform::win::Hwnd parent = platform::win::kNoWindow);

  // Outside method mode the participants are asked about the current type; a refusal shows 1810.
  bool OnDataTypeEvent(zEvent* event);

 private:
  CGasAdsSmpInfo* m_info;
  CGasAdsSample* m_document;
  bool m_methodMode;
};
