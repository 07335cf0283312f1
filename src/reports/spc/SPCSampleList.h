// The sample files of an SPC options record: the chosen files, or in folder mode one file standing for
// its folder. Record version 3: u16 folder flag, u16 count, the file specs; versions 1 and 2 carry
// fields before the files that are read and dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "persistence/containers/DataContainer.h"

// The "*.SMP" files of a folder in the file manager's listing order, new samples and the files of other
// program families left out; none when the folder is missing.
std::vector<CFileSpec> ListSampleFolder(const CFileSpec& folder, int32_t programFamily);

class CSPCSampleList : public CDataContainer {
 public:
  explicit CSPCSampleList(int32_t programFamily) : m_family(programFamily) {}

  uint8_t GetVersion() const override { return 3; }
  void SetDefaults() override {
    m_folderFlag = 0;
    m_files.clear();
  }
  // Writing fails with more than 65,535 files; reading empties the list first.
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  int32_t GetProgramFamily() const { return m_family; }
  bool IsFolderMode() const { return m_folderFlag != 0; }
  void SetFolderMode(bool on) { m_folderFlag = on ? 1 : 0; }
  const std::vector<CFileSpec>& GetEntries() const { return m_files; }
  // In folder mode with a listed file, the sample files of that file's folder as listed now; else
  // the listed files.
  std::vector<CFileSpec> GetFiles() const;
  void Add(const CFileSpec& file) { m_files.push_back(file); }

 private:
  int32_t m_family;
  uint16_t m_folderFlag = 0;
  std::vector<CFileSpec> m_files;
};
