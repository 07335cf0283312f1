/*
 * Edits how the next sample identification and file name are formed. The sequence field shows an
 * identification generated by the control object and, on commit, splits the typed text back into a
 * template and a counter. The file-name field accepts a template only with its token.
 * AddDirectoryFields puts these together with the folder and the check boxes that enable them.
 */
#include "sample/editors/SampleIdFields.h"

#include <memory>

#include "sample/idcontrol/SampleIdControl.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/FieldContainerBase.h"
#include "ui/fileselect/DirSelectEditField.h"

namespace {

constexpr int kSequenceWidth = 25;
constexpr int kTemplateWidth = 51;
constexpr int kMinimumDigits = 3;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int CountDigits(const CStr& text) {
  int digits = 0;
  for (char16_t c : text.Text())
    if (IsDigit(c)) ++digits;
  return digits;
}

}  // namespace

// The field keeps both a reference to the control object and the address of its current text, so
// that object must outlive the field.
CSampleSeqEditField::CSampleSeqEditField(int controlId, NewSampleIDControl& control)
    : CHVTextEditField(controlId, &control.GetCurrentIdText(), kSequenceWidth, kOptions, 0, 0), m_control(control) {}

// The identification is generated anew at each update, which replaces the bound text. It is
// validated at once, so a generated text with too few digits is marked without any typing.
void CSampleSeqEditField::UpdateControl() {
  m_control.GetCurrentIdText() = m_control.MakeSampleId();
  CHVTextEditField::UpdateControl();
  const int code = Validate();
  UpdateValidation(code == kFieldValid, code, false);
}

// Digits count wherever they stand: "A1-23" has three and passes, "A-12" has two and fails.
int CSampleSeqEditField::Validate() {
  if (const int code = CHVTextEditField::Validate(); code != kFieldValid) return code;
  return CountDigits(GetText()) >= kMinimumDigits ? kFieldValid : kFieldOutOfRange;
}

// The base commit stores the typed text in the current identification, which is then read back and
// split. "AB-012" gives the template "AB-~~~" and the counter 12; the three marks preserve the
// width that the number loses. Separated digits form one number: "A1-23" gives "A~-~~" and 123.
bool CSampleSeqEditField::CommitChange() {
  if (Validate() != kFieldValid) return false;
  if (!CHVTextEditField::CommitChange()) return false;
  const std::u16string& typed = m_control.GetCurrentIdText().Text();
  std::u16string idTemplate;
  uint64_t number = 0;
  for (char16_t c : typed) {
    if (IsDigit(c)) {
      idTemplate.push_back(u'~');
      // The template holds at most nine digit positions; more digits keep the counter in 32 bits.
      if (number < 1000000000ULL) number = number * 10 + static_cast<uint64_t>(c - u'0');
    } else {
      idTemplate.push_back(c);
    }
  }
  m_control.SetIdTemplateText(CStr(idTemplate));
  m_control.SetCounterForFile(m_control.GetFileName(), static_cast<uint32_t>(number));
  return true;
}

// Should the base validation return kFieldOutOfRange itself, it gets the text about digits too.
void CSampleSeqEditField::SetErrorMessage(int code) {
  if (code == kFieldOutOfRange)
    m_errorText = CStr::CStrFromId(kTooFewDigitsTextId);
  else
    CHVTextEditField::SetErrorMessage(code);
}

CFileNameTemplateEditField::CFileNameTemplateEditField(int controlId, NewSampleIDControl& control)
    : CHVTextEditField(controlId, control.FileNameTemplateMember(), kTemplateWidth, kOptions, 0, 0) {}

// The "$" may stand anywhere in the text: "run$" passes, "run" does not.
int CFileNameTemplateEditField::Validate() {
  if (const int code = CHVTextEditField::Validate(); code != kFieldValid) return code;
  return GetText().Text().find(u'$') != std::u16string::npos ? kFieldValid : kNoTokenError;
}

void CFileNameTemplateEditField::SetErrorMessage(int code) {
  if (code == kNoTokenError)
    m_errorText = CStr::CStrFromId(kNoTokenTextId);
  else
    CHVTextEditField::SetErrorMessage(code);
}

CSampleSeqEditField* AddSequenceField(CHVFieldContainerBase& editor, NewSampleIDControl& control, int controlId) {
  // Filled before the field is made, because the field is bound to this text.
  control.GetCurrentIdText() = control.MakeSampleId();
  return editor.Add(std::make_unique<CSampleSeqEditField>(controlId, control));
}

CFileNameTemplateEditField* AddFileNameTemplateField(CHVFieldContainerBase& editor, NewSampleIDControl& control,
                                                     int controlId) {
  return editor.Add(std::make_unique<CFileNameTemplateEditField>(controlId, control));
}

// The checks form a chain: own folder enables the folder and the numbering check, and the
// numbering check enables the sequence. The sequence is not tied to the own-folder check directly.
// Fields are tested for null before being linked.
void AddDirectoryFields(CHVFieldContainerBase& editor, NewSampleIDControl& control) {
  CSampleSeqEditField* sequence = AddSequenceField(editor, control, kSequenceFieldId);
  CHVCheckField* ownDirectory = editor.AddCheckField(control.UseOwnDirectoryMember(), kOwnDirectoryCheckId);
  CHVField* folder = editor.Add(MakeDirSelectEditField(kDirectoryFieldId, control.DirectoryMember()));
  CHVCheckField* ownNumbering = editor.AddCheckField(control.OwnNumberingMember(), kOwnNumberingCheckId);
  if (ownDirectory) {
    if (folder) ownDirectory->EnableWhenChecked(folder);
    if (ownNumbering) ownDirectory->EnableWhenChecked(ownNumbering);
  }
  if (ownNumbering && sequence) ownNumbering->EnableWhenChecked(sequence);
  AddFileNameTemplateField(editor, control, kFileNameTemplateFieldId);
}
