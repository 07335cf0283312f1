// The fields a sample information adds to the simple sample editors: information lines 1 and 2 with
// their labels (editable where the template's label control is an edit box), and the mass group.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/editors/EditorBase.h"

class CMassFieldsSubEditor;
class CMethodCombo;
class CSampleInformationBase;

class CNoviceSmpInfoSubEditor : public CSubEditor {
 public:
  static constexpr int kLine1Id = 1012;
  static constexpr int kLine2Id = 1043;
  static constexpr int kLabel1Id = 1000;
  static constexpr int kLabel2Id = 1031;
  static constexpr int kLineWidth = 51;
  static constexpr int kLabelWidth = 21;

  CNoviceSmpInfoSubEditor(CHVEditorBase* host, CSampleInformationBase* info);

  // Controls 1000 and 1031 show the labels of lines 1 and 2 again.
  void ShowLineLabels();
  CMassFieldsSubEditor* GetMassFields() const { return m_mass; }

 private:
  void MakeLabelField(int controlId, uint16_t line);

  CSampleInformationBase* m_info;
  CMassFieldsSubEditor* m_mass = nullptr;
};

// The method chooser of a sample's editors: the method files of the documents of that subset type and
// the model, bound to the information's method description, locked while the sample holds data.
inline constexpr int kMethodSelectorId = 1169;
inline constexpr uint16_t kMethodSelectorLockMask = 39;
std::unique_ptr<CMethodCombo> MakeMethodSelector(CSampleInformationBase& info, uint16_t documentType);
