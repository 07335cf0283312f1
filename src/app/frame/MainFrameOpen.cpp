// The main frame's road from file names to document windows.
#include "app/FileTypeTable.h"
#include "app/MainFrame.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/SampleDocument.h"
#include "ui/container/Container.h"

namespace {

constexpr uint32_t kTextNotCreated = 1397;
constexpr uint32_t kTextOlderModel = 1400;
constexpr uint32_t kTextCannotOpen = 2719;
constexpr int kShortPath = 54;
constexpr uint16_t kStatusAttribute = 3;
constexpr uint16_t kModelAttribute = 0;
constexpr uint16_t kStatusNoData = 8;

CFileTypeTable* FileTable() { return dynamic_cast<CFileTypeTable*>(GetFileSubsystem()); }

bool IsSampleExtension(const CFileSpec& file) { return file.GetExtension().CompareNoCase(CStr(u".SMP")) == 0; }

// A part or method file whose status is empty or 0 becomes "no data" (8); sample files keep theirs.
void MarkNoDataStatus(CCoordSubset& document) {
  CSubsetFile* file = document.GetSubsetFile();
  if (!file || IsSampleExtension(document.GetFileName())) return;
  if (CSampleDocument::ParseStatusText(file->GetAttribute(kStatusAttribute)) != 0) return;
  if (auto* sample = dynamic_cast<CSampleDocument*>(&document))
    sample->SetStatus(kStatusNoData);  // the document keeps its status with the file's
  else
    file->SetAttribute(kStatusAttribute, CStr(u"8"));
  file->SaveAttributes();
}

// An older model's file in a program of the newer models is announced; the model text K628 reads K626.
void CheckModel(CCoordSubset& document) {
  CSubsetFile* file = document.GetSubsetFile();
  if (!file) return;
  const CStr model = file->GetAttribute(kModelAttribute);
  if (model == CStr(u"K628")) {
    file->SetAttribute(kModelAttribute, CStr(u"K626"));
    file->SaveAttributes();
  }
  CFileTypeTable* files = FileTable();
  CCoordSubset* defaultSample = files ? files->GetDefaultObjectForType(0) : nullptr;
  CSubsetFile* defaultFile = defaultSample ? defaultSample->GetSubsetFile() : nullptr;
  const CStr running = defaultFile ? defaultFile->GetAttribute(kModelAttribute) : CStr();
  if ((running == CStr(u"K614") || running == CStr(u"K607")) && (model == CStr(u"K603") || model == CStr(u"K601")))
    ShowMessageBox(FormatId(kTextOlderModel, running), nullptr, kSeverityNormal);
}

}  // namespace

void CMainFrame::OpenFiles(const std::vector<CFileSpec>& files) {
  for (const CFileSpec& path : files) {
    if (CContainer* open = FindChildByFile(path)) {
      ActivateContainer(open);
      continue;
    }
    std::unique_ptr<CCoordSubset> document;
    if (path.FileExists()) {
      CFileTypeTable* table = FileTable();
      if (const uint16_t type = table ? table->FindDefaultObjectType(path) : 0; type != 0) {
        CCoordSubset* object = table->GetDefaultObjectForType(type);
        if (object->IsLoaded())
          if (CContainer* container = object->OpenWindow()) container->SetHoldFlag(0);
        continue;
      }
      document = OpenSubsetFile(path, kHVIEditing, true);
      if (document && document->IsLoaded()) {
        MarkNoDataStatus(*document);
      } else {
        ShowMessageBox(FormatId(kTextCannotOpen, path.GetCompactPath(kShortPath)), nullptr, kSeverityNormal);
        return;
      }
    } else {
      uint16_t type = 0;
      if (!FindFileTypeForName(path.GetFileName(), type)) continue;
      document = CreateSubsetByType(type, path, kHVIEditing, true);
    }
    if (!document || !document->IsLoaded()) {
      auto* sample = dynamic_cast<CSampleDocument*>(document.get());
      if (sample && (sample->GetLoadStatus() & 0x0F) >= 3)
        ShowMessageBox(FormatId(kTextNotCreated, path.GetFileName()), nullptr, kSeverityNormal);
      return;  // a failing file stops the rest
    }
    if (auto* sample = dynamic_cast<CSampleDocument*>(document.get())) {
      if (CFileSpec(m_openPattern).GetExtension().CompareNoCase(path.GetExtension()) == 0 && !path.FileExists())
        sample->SetSampleId(CStr());
    }
    CCoordSubset* shown = document.get();
    CContainer* container = shown->OpenWindow();
    if (!container) continue;  // the document stays with us and goes
    document.release();        // the container owns it now
    CheckModel(*shown);
  }
}
