// The editors of the degas unit's script steps: one modal dialog per step type, bound to a working copy of
// the step that the step takes back on OK.
#pragma once

#include <vector>

#include "degas/steps/KTRScriptSteps.h"
#include "ui/dialogs/MessageFormDlg.h"

class CHVField;
class CHVCheckField;
class CScrDataList;
struct zEvent;

class CKTRStepDialog : public CMessageFormDlg {
 public:
  CKTRStepDialog(platform::win::Hwnd parent, uint32_t templateId) : CMessageFormDlg(parent, templateId) {}

  bool AttachFields() override;
  bool OnChanged(zEvent* event);

 protected:
  // Enables the fields that depend on the dialog's choices; called after every change.
  virtual void UpdateEnabling() {}
  // Calls UpdateEnabling whenever one of the fields changes.
  void Watch(CHVField* field);
  void EnableAll(const std::vector<CHVField*>& fields, bool enable);
};

class CScrKTRCommentEditor : public CKTRStepDialog {
 public:
  CScrKTRCommentEditor(platform::win::Hwnd parent, CScrKTRCommentStep& step);
};

class CScrKTRRepeatStartEditor : public CKTRStepDialog {
 public:
  CScrKTRRepeatStartEditor(platform::win::Hwnd parent, CScrKTRRepeatStart& step);
};

class CScrKTRSetServoEditor : public CKTRStepDialog {
 public:
  CScrKTRSetServoEditor(platform::win::Hwnd parent, CScrKTRSetServo& step);

 protected:
  void UpdateEnabling() override;

 private:
  CScrKTRSetServo& m_step;
  std::vector<CHVField*> m_controlledFields;
};

// The record start, store recording and outgas editors check the step's data entry on OK.
class CKTRRecordingDialog : public CKTRStepDialog {
 public:
  CKTRRecordingDialog(platform::win::Hwnd parent, uint32_t templateId, CScrAnlStep& step, const CScrDataList& data,
                      bool needsChannels)
      : CKTRStepDialog(parent, templateId), m_step(step), m_data(data), m_needsChannels(needsChannels) {}
  bool CanOk() override;

 protected:
  virtual bool AnySelected() const { return true; }

  CScrAnlStep& m_step;
  const CScrDataList& m_data;
  bool m_needsChannels;
};

class CScrKTRRecordStartEditor : public CKTRRecordingDialog {
 public:
  CScrKTRRecordStartEditor(platform::win::Hwnd parent, CScrKTRRecordStart& step, const CScrDataList& data);
  bool OnClear(zEvent* event);

 protected:
  bool AnySelected() const override { return m_record.m_record.AnySelected(); }

 private:
  CScrKTRRecordStart& m_record;
};

class CScrKTRStoreRecordingEditor : public CKTRRecordingDialog {
 public:
  CScrKTRStoreRecordingEditor(platform::win::Hwnd parent, CScrKTRStoreRecording& step, const CScrDataList& data);
  bool OnClear(zEvent* event);

 protected:
  bool AnySelected() const override { return m_store.m_record.AnySelected(); }
  void UpdateEnabling() override;

 private:
  CScrKTRStoreRecording& m_store;
  CHVField* m_texts[3] = {};
};

class CScrKTRMeasureOutgasLeakBaseEditor : public CKTRRecordingDialog {
 public:
  CScrKTRMeasureOutgasLeakBaseEditor(platform::win::Hwnd parent, CScrKTRMeasureOutgasLeakBase& step,
                                     const CScrDataList& data);
};

class CScrKTRMeasureOutgasLeakEditor : public CScrKTRMeasureOutgasLeakBaseEditor {
 public:
  using CScrKTRMeasureOutgasLeakBaseEditor::CScrKTRMeasureOutgasLeakBaseEditor;
};

class CScrKTRSetTemperatureEditor : public CKTRStepDialog {
 public:
  CScrKTRSetTemperatureEditor(platform::win::Hwnd parent, CScrKTRSetTemperature& step);
  bool OnSelectAll(zEvent* event);
  bool OnClearAll(zEvent* event);
  bool OnAllOff(zEvent* event);

 protected:
  void UpdateEnabling() override;

 private:
  void Apply(int16_t selected, int16_t heaterOff);

  CScrKTRSetTemperature& m_step;
  std::vector<CHVField*> m_mantleFields[NKTRSteps::kMantles];
};

class CScrKTRWaitEditor : public CKTRStepDialog {
 public:
  CScrKTRWaitEditor(platform::win::Hwnd parent, CScrKTRWait& step);

 protected:
  void UpdateEnabling() override;

 private:
  CScrKTRWait& m_step;
  // Fields of one wait type, and those shared by a range of types.
  std::vector<CHVField*> m_byType[11];
  std::vector<CHVField*> m_sensor, m_slope, m_mantle, m_temperatureSlope;
};

// Runs a recording step's editor as the steps' Edit does: the entry released first, checked on OK, registered
// again under the new name and shape, the step and its entry put back on Cancel.
template <typename Step, typename Editor>
bool EditRecordingStep(Step& step, platform::win::Hwnd parent, CScrDataList& data, bool alreadyRegistered) {
  Step copy(step);
  if (alreadyRegistered) step.UnregisterData(data);
  Editor editor(parent, copy, data);
  if (!editor.RunModal()) {
    if (alreadyRegistered) step.RegisterData(data);
    return false;
  }
  step = copy;
  step.RegisterData(data);
  return true;
}
