// The adsorptive library and the gases of imported foreign data files.
#include <string>
#include <vector>

#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/adsorptive/GasDataRecords.h"
#include "platform/os/files/FolderListing.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

constexpr int kLibraryOpenMode = 512;
constexpr int32_t kAdsorptiveFileKind = 0;

// The user gas of a table named by a gas record read before: the imported gas keeps that name.
bool IsNamedUserGas(EGasTable table, uint16_t code) {
  // The table's user gas starts with mnemonic "OTH" and takes the gas of each record that
  // ReadGasDataFile or ReadGasDataFileM reads, so any other mnemonic means a record has named it.
  // The table outlives a single import, so the answer depends on what was read earlier.
  return code == GetUserGasCode(table) && GetGasCodeEntry(table, code).mnemonic.CompareText(u"OTH") != 0;
}

// Copies the first library adsorptive with the subset's mnemonic; false when there is none.
bool CopyFromLibrary(CAdsorptiveDataSubset& subset, bool ignoreCase) {
  // Each call reads the whole library from disk again. Folder order, then listing order, decides
  // which of several equal mnemonics wins.
  for (const auto& entry : LoadAdsorptiveLibrary(kLibraryOpenMode)) {
    const CStr& mnemonic = entry->GetProperties().mnemonic;
    bool same =
        ignoreCase ? mnemonic.CompareNoCase(subset.GetGasName()) == 0 : mnemonic.Compare(subset.GetGasName()) == 0;
    if (same) {
      subset.CopyPropertiesFrom(*entry);
      return true;
    }
  }
  return false;
}

// The library search; when nothing is found, message 6600 and the unidentified gas.
void TakeFromLibrary(CAdsorptiveDataSubset& subset, CStr& message, bool ignoreCase) {
  if (CopyFromLibrary(subset, ignoreCase)) return;
  // The message is built before SetUnidentifiedGas, which replaces the name and mnemonic; in the
  // other order the text would no longer tell which gas was missing.
  message += FormatId(6600, subset.GetGasName());
  subset.SetUnidentifiedGas();
}

}  // namespace

std::vector<std::shared_ptr<CGasAdsAdsorptiveData>> LoadAdsorptiveLibrary(int openMode) {
  std::vector<std::shared_ptr<CGasAdsAdsorptiveData>> library;
  CFileSpec location = GetDirectoryInfoByType(kAdsorptiveFileKind).GetResolvedFolder();
  // A location that is not a library gives an empty list, which callers treat like a library
  // without a match.
  if (!IsLibraryFileSpec(location)) return library;
  std::vector<CFileSpec> folders;
  ResolveFileLocation(location, folders);
  static const CFileSpec kAdp(u"*.ADP");
  for (const CFileSpec& folder : folders) {
    std::vector<std::string> names;
    platform::ListFolder(folder.GetFolder().ToUtf8(), names);
    for (const std::string& name : names) {
      CFileSpec file(folder);
      file.SetFileName(CStr::FromUtf8(name));
      // The extension test comes before the file is opened, so other files in the folder cost no
      // load.
      if (!file.IsSameExtension(kAdp)) continue;
      std::shared_ptr<CGasAdsAdsorptiveData> gas = MakeSharedGasAdsAdsorptive(file, openMode);
      // A file that fails to load is left out without a message; the rest of the library stays
      // usable.
      if (gas->IsLoaded()) library.push_back(std::move(gas));
    }
  }
  return library;
}

void CAdsorptiveDataSubset::SetUnidentifiedGas() {
  SetName(CStr::CStrFromId(8235));
  SetMnemonic(CStr(u"??"));
}

void CAdsorptiveDataSubset::SetImportedConstants(CStr& /*message*/, float crossSectionalArea,
                                                 float densityConversionFactor, float nonIdeality) {
  // Defaults come first because they would otherwise overwrite the three constants set below.
  SetDefaults();
  // The imported factor is scaled down by 76000 before it is stored: 76 becomes 0.001. The other
  // two values are only widened to double.
  m_record->nonIdeality = DNonIdeality(static_cast<double>(nonIdeality) / 76000.0);
  m_record->crossSectionalArea = DAdsorbateCSArea(static_cast<double>(crossSectionalArea));
  m_record->densityConversionFactor = DDCF(static_cast<double>(densityConversionFactor));
}

void CAdsorptiveDataSubset::SetImportedGasFromIsothermFile(CStr& /*message*/, const CStr& gasText, double molarMass,
                                                           bool condensable) {
  SetDefaults();
  SetMnemonic(gasText);
  LoadDefaultGas(gasText);
  // A gasName still equal to UnsetGasName after LoadDefaultGas means no default gas was found. The
  // file's own text then serves as both name and mnemonic, with the given molar mass and the
  // inverted condensable flag.
  if (m_record->gasName.CompareNoCase(UnsetGasName()) == 0) {
    SetMnemonic(gasText);
    SetName(gasText);
    SetMolecularWeight(molarMass);
    m_record->nonCondensable = condensable ? 0 : 1;
  }
  // These steps apply to known and unknown gases alike: the compressibility table is reset, chosen
  // as the correction, and its free-space correction switched off.
  ResetCompressibilityTable();
  m_record->compressibilityCorrection = kCompressibilityData;
  m_record->compressibility.SetCorrectFreeSpace(0);
}

void CAdsorptiveDataSubset::SetImportedGasByName(CStr& message, const CStr& gasText) {
  SetDefaults();
  SetName(gasText);
  SetMnemonic(gasText);
  TakeFromLibrary(*this, message, true);
}

void CAdsorptiveDataSubset::SetImportedGasFromCodeA(CStr& message, uint16_t code) {
  SetDefaults();
  // Code 0 gives N2 and code 1 the user gas. A code past the table gives an empty entry, so name
  // and mnemonic become empty before the library search.
  const SGasCodeEntry gas = GetGasCodeEntry(EGasTable::A, code);
  SetName(gas.name);
  SetMnemonic(gas.mnemonic);
  if (code == kUserGasCodeA) {
    // The user gas never reaches the library search: it keeps the name from its record or becomes
    // unidentified, and message 6597 is added in both cases.
    if (!IsNamedUserGas(EGasTable::A, code)) SetUnidentifiedGas();
    message += CStr::CStrFromId(6597);
    return;
  }
  TakeFromLibrary(*this, message, false);
}

void CAdsorptiveDataSubset::SetImportedGasFromCodeB(CStr& message, uint16_t code, double hardSphereDiameter) {
  SetDefaults();
  const SGasCodeEntry gas = GetGasCodeEntry(EGasTable::B, code);
  SetName(gas.name);
  SetMnemonic(gas.mnemonic);
  if (code == kUserGasCodeB) {
    if (!IsNamedUserGas(EGasTable::B, code)) SetUnidentifiedGas();
    m_record->hardSphereDiameter = hardSphereDiameter;
    message += CStr::CStrFromId(6597);
  }
  // Unlike table A, the user gas is searched for in the library too. When that fails it keeps what
  // was set above, and only the fixed codes get message 6600 and the unidentified gas.
  if (!CopyFromLibrary(*this, true) && code != kUserGasCodeB) {
    message += FormatId(6600, GetGasName());
    SetUnidentifiedGas();
  }
  // Set after the library copy, so the caller's diameter holds whatever the copied properties
  // contain.
  m_record->hardSphereDiameter = hardSphereDiameter;
}
