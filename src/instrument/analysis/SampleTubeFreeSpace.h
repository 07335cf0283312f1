// The free-space analysis of empty sample tubes: the selection of its run (method, gas and one tube
// file per port), the temporary sample files made from it ("STB" + a unique number, sample extension)
// and the measured free space written into each tube file.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/files/FileSpec.h"

class CAnalysisSamplesData;

namespace NSampleTubeFreeSpace {

struct SSelection {
  explicit SSelection(size_t ports) : tubeFiles(ports) {}
  CFileSpec methodFile;
  CFileSpec gasFile;
  std::vector<CFileSpec> tubeFiles;  // empty = port not used
  void Clear() {
    methodFile.Clear();
    gasFile.Clear();
    for (CFileSpec& file : tubeFiles) file.Clear();
  }
};

// A new unique file name in the folder: the system's temporary file with the prefix "STB" is made and
// removed at once, and takes the sample extension. The empty path when none could be made.
CFileSpec MakeTemporarySampleFile(const CFileSpec& folder);
// For each port with a tube: a temporary sample made from the method with the bath temperature, loaded
// into the port. False (message 8196, all port samples released) at the first that cannot be made.
bool CreatePortSamples(const SSelection& selection, double bathTemperature, CAnalysisSamplesData& samples,
                       const CFileSpec& sampleFolder);
// Releases every port sample and deletes every port's file.
void DeletePortSampleFiles(CAnalysisSamplesData& samples);
// Writes the two measured free spaces into the tube's file; false when the tube does not load.
bool StoreTubeFreeSpace(const CFileSpec& tubeFile, double warm, double cold);

}  // namespace NSampleTubeFreeSpace
