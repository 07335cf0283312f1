// The fields of a sample identification control in the editors of the default sample and of methods:
// the sequence field (the next identification, whose digits become the counter and whose other
// characters the template), the file-name template and the own folder and numbering.
#pragma once

#include "ui/fields/EditField.h"

class CHVFieldContainerBase;
class NewSampleIDControl;

inline constexpr int kSequenceFieldId = 1164;
inline constexpr int kFileNameTemplateFieldId = 1165;
inline constexpr int kOwnDirectoryCheckId = 2400;
inline constexpr int kDirectoryFieldId = 2401;
inline constexpr int kOwnNumberingCheckId = 2403;

class CSampleSeqEditField : public CHVTextEditField {
 public:
  static constexpr uint32_t kOptions = 66560;
  static constexpr uint32_t kTooFewDigitsTextId = 1811;
  CSampleSeqEditField(int controlId, NewSampleIDControl& control);

  void UpdateControl() override;
  // At least three digits, else error 2 with text 1811.
  int Validate() override;
  // The digits become the counter and the typed text with each digit made "~" the template.
  bool CommitChange() override;
  void SetErrorMessage(int code) override;

 private:
  NewSampleIDControl& m_control;
};

class CFileNameTemplateEditField : public CHVTextEditField {
 public:
  static constexpr uint32_t kOptions = 66560;
  static constexpr uint32_t kNoTokenTextId = 1813;
  static constexpr int kNoTokenError = 7;
  CFileNameTemplateEditField(int controlId, NewSampleIDControl& control);

  // A "$" is required, else error 7 with text 1813.
  int Validate() override;
  void SetErrorMessage(int code) override;
};

CSampleSeqEditField* AddSequenceField(CHVFieldContainerBase& editor, NewSampleIDControl& control, int controlId);
CFileNameTemplateEditField* AddFileNameTemplateField(CHVFieldContainerBase& editor, NewSampleIDControl& control,
                                                     int controlId);
// Sequence 1164, own-folder check 2400, folder 2401, own-numbering check 2403, template 1165; the
// own-folder check enables folder and numbering, the numbering check the sequence.
void AddDirectoryFields(CHVFieldContainerBase& editor, NewSampleIDControl& control);
