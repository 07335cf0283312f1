// The identification and file names of new samples made from methods or from the default sample.
#include "app/FileSubsystem.h"
#include "app/MainFrameBase.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/info/SampleInformation.h"
#include "sample/SampleDocument.h"

namespace {

constexpr uint16_t kSampleType = 300;
constexpr uint32_t kDefaultMethodText = 1833;

// A name is taken when its file exists or a window of the main frame shows it.
bool IsNameTaken(const CFileSpec& spec) {
  if (spec.FileExists()) return true;
  const CMainFrameBase* frame = CMainFrameBase::GetMainFrame();
  return frame != nullptr && frame->IsFileOpen(spec);
}

// Sets the made name as the stem, so that dots inside it stay part of the name.
void SetStem(CFileSpec& spec, const CStr& name) { spec.SetName(name + CStr(u".x")); }

}  // namespace

// The cast gives null when the type's default subset is absent or is not a sample document, so
// callers have to test the result.
CSampleDocument* CSampleDocument::GetDefaultDocument(uint16_t type) {
  const CFileSubsystem* files = GetFileSubsystem();
  if (!files) return nullptr;
  return dynamic_cast<CSampleDocument*>(files->GetFileTypeInfo(type == 0 ? kSampleType : type).defaultSubset);
}

void CSampleDocument::SetSampleId(const CStr& text) {
  CSampleInformationBase* info = GetSampleInfo();
  if (!info) return;
  // Made once before the loop, so that all three lines receive the same identification.
  const CStr id = text.IsEmpty() ? m_idControl->MakeSampleId() : text;
  for (uint16_t line = 1; line <= 3; ++line) info->ReplaceIdToken(line, id);
}

void CSampleDocument::SetInfoLine2(const CStr& text) {
  if (CSampleInformationBase* info = GetSampleInfo()) info->SetLineText(2, text);
}

void CSampleDocument::SetInfoLine3(const CStr& text) {
  if (CSampleInformationBase* info = GetSampleInfo()) info->SetLineText(3, text);
}

// Without advance the counter stays, and repeated calls build on the same number. With it, the new
// counter is saved in place before the name is made, so the document's file can carry it on.
CStr CSampleDocument::NextSampleId(bool advance, const CStr& fileTemplate) {
  if (advance) {
    m_idControl->IncrementCounter();
    SaveAsFile(CFileSpec());
  }
  return m_idControl->MakeFileName(fileTemplate);
}

// Both documents must exist; otherwise the path is left alone and the answer is 0. If the counter
// stands at 7, rises by one, and the names of 7 and 8 are taken, the path gets the name of 9 and
// the answer is 9.
uint32_t CSampleDocument::FindFreeSampleFileName(CFileSpec& spec, CSampleDocument* counterDoc,
                                                 CSampleDocument* templateDoc) {
  if (!counterDoc) counterDoc = GetDefaultDocument(0);
  if (!templateDoc) templateDoc = GetDefaultDocument(0);
  if (!counterDoc || !templateDoc) return 0;
  const CStr fileTemplate = templateDoc->m_idControl->GetFileNameTemplate();
  SetStem(spec, counterDoc->NextSampleId(false, fileTemplate));
  CFileSpec previous;
  // A template whose name does not change with the counter gives the same path twice; the
  // comparison with the previous path ends the loop then, and the path may still be a taken one.
  while (IsNameTaken(spec) && !spec.IsSamePath(previous)) {
    previous = spec;
    SetStem(spec, counterDoc->NextSampleId(true, fileTemplate));
  }
  return counterDoc->m_idControl->GetCounter();
}

uint32_t CSampleDocument::SetFileSpecDefaultsForType(CFileSpec& spec, uint16_t type) {
  // A null result here is still usable: FindFreeSampleFileName replaces it by the default sample.
  CSampleDocument* defaults = GetDefaultDocument(type);
  return FindFreeSampleFileName(spec, defaults, defaults);
}

void CSampleDocument::UseDefaultMethod() {
  if (CSampleInformationBase* info = GetSampleInfo()) info->SetMethodDescription(CStr::CStrFromId(kDefaultMethodText));
  if (CSampleDocument* defaults = GetDefaultDocument(GetSubsetType()))
    m_idControl->SetCounterForFile(defaults->GetFileName(), m_idControl->GetCounter());
}

void CSampleDocument::CopyIdSettingsFrom(const NewSampleIDControl& other) {
  m_idControl->SetIdTemplate(other);
  m_idControl->SetCounterForFile(GetFileName(), other.GetCounter());
}

void CSampleDocument::ResetIdDirectory() { m_idControl->ResetDirectory(); }

// The base has no parts to copy, so PrepareFromMethod fails until a subclass overrides this.
bool CSampleDocument::CopyPartsFromFile(const CFileSpec&, bool) { return false; }

std::unique_ptr<NewSampleIDControl> CSampleDocument::MakeSampleIdControl(const CFileSpec&, const CFileSpec&) {
  return std::make_unique<NewSampleIDControl>();
}

bool CSampleDocument::PrepareFromMethod(const CFileSpec& source, bool numbering) {
  // A failed copy returns before the description, the numbering or the identification is touched
  // here.
  if (!CopyPartsFromFile(source, false)) return false;
  CSampleDocument* defaults = GetDefaultDocument(GetSubsetType());
  if (defaults && source.IsSamePath(defaults->GetFileName())) {
    UseDefaultMethod();
  } else {
    CFileManager* manager = GetFileManager();
    if (CSampleInformationBase* info = GetSampleInfo())
      info->SetMethodDescription(manager ? manager->GetAttributeText(source, kAttrDescription) : CStr());
    CFileSpec target;
    // The target is a sample pattern only when numbering is asked for and the source has no
    // counter yet; otherwise MakeSampleIdControl receives an empty path.
    if (numbering && !m_idControl->HasCounterForFile(source)) target.SetFileName(CStr(u"*.SMP"));
    if (std::unique_ptr<NewSampleIDControl> made = MakeSampleIdControl(target, source)) {
      m_idControl->SetCounter(made->GetCounter());
      m_idControl->CopySettingsFrom(*made);
    }
    // Decides under which file the counter is kept. A control with its own numbering and its own
    // directory keeps it under the source; otherwise the default document's template is taken over
    // and the counter goes under that document's file.
    if (m_idControl->IsOwnNumbering() && m_idControl->IsUseOwnDirectory()) {
      m_idControl->SetCounterForFile(source, m_idControl->GetCounter());
    } else if (defaults) {
      m_idControl->SetIdTemplate(*defaults->m_idControl);
      m_idControl->SetCounterForFile(defaults->GetFileName(), m_idControl->GetCounter());
    }
  }
  // Has to come last, because the identification is made from the counter and template settled
  // above.
  SetSampleId();
  return true;
}
