/*
 * Makes one temporary sample per port that has a tube, built from the selected method, and hands
 * each to its port for the run. Afterwards the same samples data supplies the paths of the files
 * to delete, and the measured free spaces go into the tube files themselves.
 */
#include "instrument/analysis/SampleTubeFreeSpace.h"

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/PoAndTDC.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "persistence/files/HVIHub.h"
#include "sample/document/GasAdsSample.h"
#include "sample/samples/AnalysisSamplesData.h"
#include "sample/tube/SampleTube.h"

namespace NSampleTubeFreeSpace {

namespace {
constexpr uint32_t kTextCannotCreate = 8196;
constexpr uint16_t kNewSampleStatus = 8;
}  // namespace

CFileSpec MakeTemporarySampleFile(const CFileSpec& folder) {
  // The system's unique file, made and removed at once: only its name is taken.
  CFileSpec file;
  if (folder.GetFolder().IsEmpty() || !file.MakeTempFile(folder.GetFolder(), CStr(u"STB"))) return CFileSpec();
  file.DeleteFile();
  file.SetExtension(CStr(u"SMP"));
  return file;
}

bool CreatePortSamples(const SSelection& selection, double bathTemperature, CAnalysisSamplesData& samples,
                       const CFileSpec& sampleFolder) {
  // The shorter of the two counts ends the loop: with 3 ports and 2 tube entries, only ports 0 and
  // 1 are visited.
  for (uint32_t port = 0; port < samples.GetPortCount() && port < selection.tubeFiles.size(); ++port) {
    if (selection.tubeFiles[port].IsEmpty()) continue;
    const CFileSpec file = MakeTemporarySampleFile(sampleFolder);
    bool made = false;
    {
      // Closed again before the port opens the file for the run.
      CGasAdsSample sample(file, kHVIEditing);
      // An empty path from MakeTemporarySampleFile ends here as a failure, as does a document that
      // does not load with status 8.
      made = !file.IsEmpty() && sample.IsLoaded() && sample.GetStatus() == kNewSampleStatus;
      if (made) {
        sample.CopyPartsFromFile(selection.methodFile, false);
        CAnalysisWizardNormal::CompleteSampleFamily(sample);
        // Conditions of another type are left as the method set them, and this is not a failure.
        if (auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions()))
          cond->GetPoAndT().m_bathTemperature = DBathTemp(bathTemperature);
        made = sample.SaveAsFile(file);
      }
    }
    if (made) made = samples.AssignSampleFile(port, file);
    if (!made) {
      ShowMessageBoxId(kTextCannotCreate, nullptr, kSeverityNormal);
      samples.ReleaseAllSamples();
      return false;
    }
  }
  return true;
}

void DeletePortSampleFiles(CAnalysisSamplesData& samples) {
  // The documents are released first so that none is still using a file when it is deleted.
  samples.ReleaseAllSamples();
  for (uint32_t port = 0; port < samples.GetPortCount(); ++port) {
    const CFileSpec file = samples.GetSampleFile(port);
    if (!file.IsEmpty() && file.FileExists()) file.DeleteFile();
  }
}

// False is also returned when the tube loads but cannot be saved.
bool StoreTubeFreeSpace(const CFileSpec& tubeFile, double warm, double cold) {
  CSampleTube tube(tubeFile, kHVIEditing);
  if (!tube.IsLoaded()) return false;
  tube.GetData().SetFreeSpaces(warm, cold);
  return tube.SaveAsFile(CFileSpec());
}

}  // namespace NSampleTubeFreeSpace
