/*
 * Fills a report destination from built-in defaults overlaid with the profile, and reads and
 * writes it as a versioned binary record. The reader accepts older layouts by skipping or
 * defaulting fields according to the stored version, while the writer produces only the newest
 * layout. The file name pattern is derived from the file type.
 */
#include "persistence/subsets/ReportDest.h"

#include <istream>
#include <ostream>

#include "app/settings/Defaults.h"
#include "persistence/containers/DataArchive.h"

namespace {

constexpr int kPrivateSection = 1;

// The settings file, or none before the defaults are installed.
bool SettingsFile(CFileSpec& file) {
  const CDefaults* defaults = CDefaults::Get();
  if (!defaults) return false;
  file = defaults->GetIniFileSpec();
  return !file.IsEmpty();
}

}  // namespace

// The qualified call names this class's version; a derived class applies its own defaults in its
// own constructor, as CPreviewDest does with its kind.
CReportDest::CReportDest() { CReportDest::SetDefaults(); }

void CReportDest::Assign(const CReportDest& other) {
  m_outputSwitch = other.m_outputSwitch;
  m_kind = other.m_kind;
  m_copies = other.m_copies;
  m_fileSpec = other.m_fileSpec;
  m_exportSwitch = other.m_exportSwitch;
  m_fileType = other.m_fileType;
  m_choice = other.m_choice;
}

void CReportDest::SetDefaults() {
  m_outputSwitch = m_exportSwitch = 0;
  m_kind = kDestPreview;
  m_fileSpec.SetPath(u"*.PDF");
  m_copies = 1;
  m_fileType = kExportPdf;
  m_choice = 0;
  CFileSpec settings;
  if (SettingsFile(settings)) {
    int32_t kind = m_kind;
    settings.GetProfileIntBySection(kPrivateSection, kReportDestinationKey, kind, m_kind);
    // The unsigned cast rejects negatives with a single comparison: -1 becomes 4294967295, which
    // is above 3.
    if (static_cast<uint32_t>(kind) <= 3) m_kind = static_cast<int16_t>(kind);
    int32_t type = m_fileType;
    settings.GetProfileIntBySection(kPrivateSection, kReportFileTypeKey, type, m_fileType);
    // A stored 0 means PDF, and a value above 4, such as 6, leaves the default type.
    if (static_cast<uint32_t>(type) <= 4)
      m_fileType = type == 0 ? static_cast<uint16_t>(kExportPdf) : static_cast<uint16_t>(type);
  }
  m_fileSpec.Clear();
  // Set last because the profile may have changed the type: a stored 1 gives "*.XLS".
  m_fileSpec.SetFileName(FilePatternOf(m_fileType));
}

void CReportDest::RememberInProfile(int16_t kind, uint16_t fileType) {
  CFileSpec settings;
  if (!SettingsFile(settings)) return;
  const auto rewrite = [&settings](const char16_t* key, int32_t value) {
    // With -1 as the default, an absent key differs from any non-negative value and so gets
    // written.
    int32_t stored = -1;
    settings.GetProfileIntBySection(kPrivateSection, key, stored, -1);
    if (stored != value) settings.WriteProfileIntBySection(kPrivateSection, key, value);
  };
  rewrite(kReportDestinationKey, kind);
  rewrite(kReportFileTypeKey, fileType);
}

bool CReportDest::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  const uint8_t version = GetStoredVersion();
  if (version == 1) {
    // Version 1 holds a single byte where later versions hold the 16-bit switch. It must still be
    // consumed, or each following field would be read from the wrong position.
    uint8_t ignored = 0;
    archive.Transfer(ignored);
    m_outputSwitch = 0;
  } else {
    archive.Transfer(m_outputSwitch);
  }
  archive.Transfer(m_kind);
  if (version >= 2)
    archive.Transfer(m_copies);
  else
    m_copies = 1;
  if (!archive.IsGood()) return false;
  CFileSpec spec;
  // Read into a local first, so a failed read leaves the present file spec untouched.
  if (!spec.Read(in)) return false;
  m_fileSpec = spec;
  // Only version 3 has a string after the file spec; it is read and thrown away.
  if (version == 3) {
    CStr dropped;
    archive.Transfer(dropped);
  }
  // Older records end before these fields, so the switch and the type keep the values they had
  // before the read.
  if (version >= 5) {
    archive.Transfer(m_exportSwitch);
    archive.Transfer(m_fileType);
  }
  if (version >= 6) archive.Transfer(m_choice);
  if (m_fileType == 0) m_fileType = kExportPdf;
  return archive.IsGood();
}

// The order must match what ReadMembers expects for version 6, the number GetVersion returns; a
// changed layout needs a new version and a branch there.
bool CReportDest::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(m_outputSwitch);
  archive.Transfer(m_kind);
  archive.Transfer(m_copies);
  if (!m_fileSpec.Write(out)) return false;
  archive.Transfer(m_exportSwitch);
  archive.Transfer(m_fileType);
  archive.Transfer(m_choice);
  return archive.IsGood();
}

CStr CReportDest::FilePatternOf(uint16_t fileType) {
  switch (fileType) {
    case kExportXls: return u"*.XLS";
    case kExportXml: return u"*.XML";
    case kExportPdf: return u"*.PDF";
    case kExportTxt: return u"*.TXT";
    default: return CStr();
  }
}

CStr CReportDest::ExtensionOf(uint16_t fileType) {
  return fileType == kExportEcd ? CStr(u"*.ECD") : FilePatternOf(fileType);
}
