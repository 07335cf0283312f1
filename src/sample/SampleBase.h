// The sample document as the user-interface framework sees it: whether its reports can be shown, its
// log, and the report request for a sample file. Only what the document container and the method
// wizard pages ask is here so far; the sample documents fill it in.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "app/OptionKeyNotify.h"
#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/subsets/CoordSubset.h"

class CReportDest;

// One entry of a sample's log.
struct SSampleLogEntry {
  int64_t time = 0;  // seconds since 1970
  CStr text;
};

class CSampleBase : public CCoordSubset {
 public:
  using CCoordSubset::CCoordSubset;

  // Whether the sample's reports can be shown (asked for samples not in their default file).
  virtual bool CanShowReport() const { return false; }

  // Adds an entry to the sample's log; in secured mode the file name and the text also go to the
  // application log. False when the entry could not be recorded.
  virtual bool AddLogEntry(int64_t time, const CStr& text) {
    m_log.push_back({time, text});
    if (IsSecuredMode()) LogMessage(GetFileName().GetFullPath() + CStr(u": ") + text, kSeverityNormal);
    return true;
  }
  const std::vector<SSampleLogEntry>& GetLogEntries() const { return m_log; }

 private:
  std::vector<SSampleLogEntry> m_log;
};

// Opens the file as a sample and shows its report in the destination (message 2203 when the file is
// not a valid sample). Installed by the sample documents; nothing happens before.
namespace NSampleReport {
using Opener = std::function<void(const CFileSpec& file, CReportDest& dest, int flag)>;
inline Opener& InstalledOpener() {
  static Opener opener;
  return opener;
}
}  // namespace NSampleReport

inline void SetSampleReportOpener(NSampleReport::Opener opener) {
  NSampleReport::InstalledOpener() = std::move(opener);
}
inline void OpenSampleForReport(const CFileSpec& file, CReportDest& dest, int flag) {
  if (NSampleReport::InstalledOpener()) NSampleReport::InstalledOpener()(file, dest, flag);
}

// Applies the directory and extension of the type's file-type record to the path. Installed by the
// sample documents; the path stays as it is before.
namespace NSampleFileTypes {
using Defaults = std::function<void(CFileSpec& spec, uint16_t type)>;
inline Defaults& InstalledDefaults() {
  static Defaults defaults;
  return defaults;
}
}  // namespace NSampleFileTypes

inline void SetFileSpecDefaultsSource(NSampleFileTypes::Defaults defaults) {
  NSampleFileTypes::InstalledDefaults() = std::move(defaults);
}
inline void SetFileSpecDefaultsForType(CFileSpec& spec, uint16_t type) {
  if (NSampleFileTypes::InstalledDefaults()) NSampleFileTypes::InstalledDefaults()(spec, type);
}
