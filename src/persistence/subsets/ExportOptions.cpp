/*
 * Moves the export flags and a report destination between memory and one section of the settings
 * file. Loading starts from what the caller's objects already hold, and a stored number replaces
 * it only after its range check. A file-wide remembered kind carries the last saved destination
 * kind through the run, so that much works even without a settings file.
 */
#include "persistence/subsets/ExportOptions.h"

#include "app/settings/Defaults.h"
#include "persistence/subsets/ReportDest.h"

namespace {

constexpr int kPrivateSection = 1;
constexpr int kDirectoryLength = 520;
constexpr const char16_t* kFlagsKey = u"ExportFlags";
constexpr const char16_t* kDestKey = u"ExportDest";
constexpr const char16_t* kDirectoryKey = u"ExportDirectory";
constexpr const char16_t* kTypeKey = u"ExportType";
constexpr const char16_t* kCopiesKey = u"ExportCopies";

int16_t g_rememberedKind = kDestPreview;

bool SettingsFile(CFileSpec& file) {
  const CDefaults* defaults = CDefaults::Get();
  if (!defaults) return false;
  file = defaults->GetIniFileSpec();
  return !file.IsEmpty();
}

// The stored integer, or the default when the key is absent.
int32_t ReadInt(const CFileSpec& settings, const char16_t* key, int32_t current) {
  int32_t value = current;
  settings.GetProfileIntBySection(kPrivateSection, key, value, current);
  return value;
}

}  // namespace

int16_t CExportOptions::GetRememberedExportKind() { return g_rememberedKind; }
void CExportOptions::SetRememberedExportKind(int16_t kind) { g_rememberedKind = kind; }

void CExportOptions::LoadFlags() {
  CFileSpec settings;
  if (!SettingsFile(settings)) return;
  // The present flags serve as the default, so an absent key unpacks to the same state. A stored
  // 37 (1 + 4 + 32) turns on headings, set-up parts and pressure table, and sets the extra to 0.
  Unpack(static_cast<uint32_t>(ReadInt(settings, kFlagsKey, static_cast<int32_t>(Pack()))));
}

void CExportOptions::SaveFlags() {
  CFileSpec settings;
  if (!SettingsFile(settings)) return;
  settings.WriteProfileIntBySection(kPrivateSection, kFlagsKey, static_cast<int32_t>(Pack()));
}

void CExportOptions::Load(CReportDest& destination) {
  LoadFlags();
  // Done before the settings file is looked up: the remembered kind is the result without a file,
  // and the fallback when the stored kind is absent or outside 0 to 4.
  destination.SetKind(g_rememberedKind);
  CFileSpec settings;
  if (!SettingsFile(settings)) return;
  if (const int32_t kind = ReadInt(settings, kDestKey, destination.GetKind()); kind >= 0 && kind <= 4)
    destination.SetKind(static_cast<int16_t>(kind));
  CStr folder;
  settings.GetProfileStringBySection(kPrivateSection, kDirectoryKey, folder, kDirectoryLength + 1,
                                     destination.GetFileSpec().GetFolder());
  // An empty folder never overwrites the one the destination came with.
  if (!folder.IsEmpty()) destination.GetFileSpec().SetFolder(folder);
  if (const int32_t type = ReadInt(settings, kTypeKey, destination.GetFileType()); type >= 0 && type <= 4)
    destination.SetFileType(static_cast<uint16_t>(type));
  if (const int32_t copies = ReadInt(settings, kCopiesKey, destination.GetCopies()); copies >= 1 && copies <= 9)
    destination.SetCopies(static_cast<int16_t>(copies));
}

void CExportOptions::Save(const CReportDest& destination) {
  SaveFlags();
  // Remembered ahead of the early return, so a later Load in the same run sees this kind even when
  // nothing can be written.
  g_rememberedKind = destination.GetKind();
  CFileSpec settings;
  if (!SettingsFile(settings)) return;
  const int16_t kind = destination.GetKind();
  // Kind 4 is remembered for the run but not written; the key keeps its earlier value.
  if (kind < 5 && kind != 4) settings.WriteProfileIntBySection(kPrivateSection, kDestKey, kind);
  settings.WriteProfileStringBySection(kPrivateSection, kDirectoryKey, destination.GetFileSpec().GetFolder());
  if (destination.GetFileType() < 5)
    settings.WriteProfileIntBySection(kPrivateSection, kTypeKey, destination.GetFileType());
  const int16_t copies = destination.GetCopies();
  // The same range as in Load: a count of 0 or 12 leaves the stored count alone.
  if (copies >= 1 && copies <= 9) settings.WriteProfileIntBySection(kPrivateSection, kCopiesKey, copies);
}
