// The stored body of the adsorptive record: written in version 16, read in versions 1 to 16.
#include <cmath>
#include <istream>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "gas/adsorptive/AdsorptiveData.h"
#include "gas/adsorptive/RecordTransfer.h"
#include "persistence/containers/DataArchive.h"

namespace {

constexpr uint8_t kCurrentVersion = 16;
constexpr uint32_t kNarrowTextMagic = 0x05765768;
// Fields between the start of a 6-byte mnemonic and the saturation table of a version-6 record.
constexpr std::streamoff kVersion6Prefix = 50;
// Smallest binary text form: marker, 16-bit word, 32-bit count.
constexpr uint64_t kMinTextSize = 7;

// A 32-bit count bounded by the bytes left.
bool ReadCount(CDataArchive& archive, uint32_t& count, uint64_t elementSize) {
  // The count is checked before any element is read, so a damaged count cannot drive a huge
  // allocation. With 21 bytes left, at most three elements of 7 bytes can follow.
  archive.Transfer(count);
  return archive.IsGood() && archive.CheckCount(count, elementSize);
}

template <typename T>
void ReadU16List(CDataArchive& archive, std::vector<T>& list) {
  uint32_t count = 0;
  if (!ReadCount(archive, count, 2)) return;
  // Elements gather in a local list and replace the target only after a complete read; after a
  // failure the target keeps its earlier contents.
  std::vector<T> read;
  for (uint32_t i = 0; i < count && archive.IsGood(); ++i) {
    uint16_t v = 0;
    archive.Transfer(v);
    if constexpr (std::is_same_v<T, uint16_t>) {
      read.push_back(v);
    } else {
      read.push_back(T(v));
    }
  }
  if (archive.IsGood()) list = std::move(read);
}

template <typename T>
void WriteU16List(CDataArchive& archive, const std::vector<T>& list) {
  auto count = static_cast<uint32_t>(list.size());
  archive.Transfer(count);
  for (const T& element : list) {
    // Transfer works on a variable in both directions, so each element is first copied into a
    // plain 16-bit word, the same width that ReadU16List expects.
    uint16_t v = 0;
    if constexpr (std::is_same_v<T, uint16_t>) {
      v = element;
    } else {
      v = element.GetValue();
    }
    archive.Transfer(v);
  }
}

// Whether a version-6 record holds a 6-byte mnemonic: the compressibility text after it then starts
// with the older narrow text form.
bool HasWideVersion6Mnemonic(std::istream& in, CPsatVsTDC& table) {
  // The test looks ahead and then restores the position, so ReadBody can read the mnemonic
  // afterwards as if nothing had happened. A stream that cannot tell its position counts as having
  // the 4-byte form.
  std::streampos start = in.tellg();
  if (start < 0) return false;
  // The jump spans a 6-byte mnemonic, the fields from dosingMode to crossSectionalArea, and the
  // saturation table. With a 4-byte mnemonic it lands two bytes past the start of the text, where
  // the marker is not expected. The table has not been read yet, so its size is that of the object
  // as it stands.
  in.seekg(kVersion6Prefix + static_cast<std::streamoff>(table.GetSerializedSize()), std::ios::cur);
  unsigned char b[4] = {};
  bool found = in.good() && static_cast<bool>(in.read(reinterpret_cast<char*>(b), 4));
  // The error state has to be cleared before seeking back: a short record ends the look-ahead in a
  // failed state, and seekg does nothing on a failed stream.
  in.clear();
  in.seekg(start);
  uint32_t word = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return found && word == kNarrowTextMagic;
}

}  // namespace

// One routine serves reading and writing, since the archive decides the direction; GasDescription
// uses it too. Changing the order or adding a field changes both stored forms.
void SAdsorptiveData::TransferAntoine(CDataArchive& archive) {
  archive.Transfer(vaporPressureRelation);
  TransferTypedValue(archive, antoineA);
  TransferTypedValue(archive, antoineB);
  TransferTypedValue(archive, antoineC);
  TransferTypedValue(archive, antoineLowTemperature);
  TransferTypedValue(archive, antoineHighTemperature);
}

// Reads straight into the record, so a false result can leave it partly filled. Fields that a
// version lacks are either set explicitly below or keep the value they had before the call, as
// thermalConductivity does before version 14.
bool SAdsorptiveData::ReadBody(std::istream& in, uint8_t v, const std::function<bool(uint32_t)>& has) {
  // An empty function counts as having no capability at all.
  auto capability = [&](uint32_t id) { return has && has(id); };
  CDataArchive archive(in);
  if (v == 1) {
    gasName = ReadFixedAnsiText(archive, 40);
  } else if (v <= 7) {
    gasName = ReadFixedAnsiText(archive, 41);
  } else {
    archive.Transfer(gasName);
  }
  if (v >= 8) {
    archive.Transfer(mnemonic);
  } else {
    // Versions up to 5 use 4 bytes and version 7 uses 6. Version 6 exists in both widths, so the
    // stream itself has to be probed.
    size_t width = v <= 5 ? 4 : 6;
    if (v == 6) width = HasWideVersion6Mnemonic(in, psatTable) ? 6 : 4;
    mnemonic = ReadFixedAnsiText(archive, width);
  }
  archive.Transfer(dosingMode);
  // Versions 1 and 2 stored only whether dosing was special: any nonzero value becomes
  // kDosingFromPsat, without the capability checks below.
  if (v <= 2) {
    dosingMode = dosingMode != 0 ? kDosingFromPsat : kDosingNormal;
  } else {
    // Versions 3 to 9 lacked one mode, so codes from 2 upward move by one: stored 2 becomes 3,
    // while 1 stays 1. This must precede the checks below, which use the present numbering.
    if (v <= 9 && dosingMode >= 2) ++dosingMode;
    // A mode the instrument cannot perform falls back to normal dosing. Dosing from Psat needs
    // either 0x2008 or 0x2009; the sample port needs 0x2009.
    if (dosingMode == kDosingFromPsat && !capability(0x2008) && !capability(0x2009)) dosingMode = kDosingNormal;
    if (dosingMode == kDosingFromSamplePort && !capability(0x2009)) dosingMode = kDosingNormal;
  }
  TransferTypedValue(archive, maxManifoldPressure);
  nonCondensable = 0;
  if (v >= 4) archive.Transfer(nonCondensable);
  TransferTypedValue(archive, nonIdeality);
  TransferTypedValue(archive, densityConversionFactor);
  archive.Transfer(hardSphereDiameter);
  TransferTypedValue(archive, crossSectionalArea);
  if (v >= 11) TransferTypedValue(archive, molecularWeight);
  if (v >= 13) {
    TransferTypedValue(archive, mfcGasConstant);
  } else {
    mfcGasConstant = DMFCGasConstant();
  }
  // Stops before the saturation table, so that it is not read from a stream that has already
  // failed.
  if (!archive.IsGood()) return false;
  archive.Transfer(psatTable);
  compressibilityText = CStr();
  if (v >= 5) archive.Transfer(compressibilityText);
  // Versions up to 5 have no correction field, so the choice follows from capability 0x2011 alone,
  // and compressibility data start from their defaults.
  if (v <= 5) {
    compressibilityCorrection = capability(0x2011) ? 1 : 0;
    if (compressibilityCorrection == 1) compressibility.SetDefaults();
  } else {
    archive.Transfer(compressibilityCorrection);
    // The stored choice is overruled only when exactly one of 0x2011 and 0x2007 is present: 0x2011
    // alone forces 1, 0x2007 alone forces 0. With both or neither, the stored value stands.
    if (compressibilityCorrection == 0 && capability(0x2011) && !capability(0x2007)) {
      compressibilityCorrection = 1;
    } else if (compressibilityCorrection == 1 && capability(0x2007) && !capability(0x2011)) {
      compressibilityCorrection = 0;
    }
    // A zero byte next marks a version-7 record without the correction field. The two bytes just
    // read are given back to massSpecList, and 1 is assumed.
    if (v == 7 && archive.IsGood() && in.peek() == 0) {
      // The two bytes belong to the next field.
      in.seekg(-2, std::ios::cur);
      compressibilityCorrection = 1;
    }
  }
  if (v >= 15) TransferAntoine(archive);
  if (v >= 7) {
    archive.Transfer(massSpecList);
    if (archive.IsGood()) {
      // The factors follow the list in the stream, so they are read only if the list was;
      // otherwise they are emptied.
      archive.Transfer(referenceFactors);
    } else {
      referenceFactors.RemoveAll();
    }
  } else {
    massSpecList.Clear();
    referenceFactors.RemoveAll();
  }
  // Whatever was stored, the factor list ends with exactly kReferenceFactors entries.
  referenceFactors.SetCount(kReferenceFactors);
  if (v >= 9) archive.Transfer(compressibility);
  // Version 11 lacks these four fields although version 10 has them, so a plain "v >= 10" would
  // misread every field after them.
  if (v == 10 || v >= 12) {
    archive.Transfer(chargeFromInlet);
    archive.Transfer(purify);
    archive.Transfer(controlVaporTemperature);
    TransferTypedValue(archive, vaporTemperature);
  }
  // Applied to all versions: a stored setting is dropped when capability 0x2017 is absent.
  if (!capability(0x2017)) controlVaporTemperature = 0;
  if (v >= 14) TransferTypedValue(archive, thermalConductivity);
  if (v == 16) {
    ReadU16List(archive, spectrumMasses);
    ReadU16List(archive, spectrumIntensities);
  } else {
    // Before version 16 no spectrum was stored, so one peak is made at the rounded molecular
    // weight: 39.948 gives mass 40 with intensity 9999. The molecular weight must therefore
    // already be read.
    spectrumMasses.push_back(IMSMZRatio(static_cast<unsigned short>(std::lround(molecularWeight.GetValue()))));
    spectrumIntensities.push_back(IMSIntensity(9999));
  }
  if (v >= 14) {
    archive.Transfer(blend);
    TransferTypedValue(archive, activeGasConcentration);
    archive.Transfer(balanceGasName);
    archive.Transfer(activeGasName);
  }
  if (v == 16) {
    ReadU16List(archive, componentInUse);
    uint32_t count = 0;
    if (ReadCount(archive, count, kMinTextSize)) {
      std::vector<CStr> names;
      for (uint32_t i = 0; i < count && archive.IsGood(); ++i) {
        CStr name;
        archive.Transfer(name);
        names.push_back(std::move(name));
      }
      if (archive.IsGood()) componentNames = std::move(names);
    }
    if (ReadCount(archive, count, sizeof(double))) {
      std::vector<DActiveGasPctConc> values;
      for (uint32_t i = 0; i < count && archive.IsGood(); ++i) {
        double value = 0;
        archive.Transfer(value);
        values.emplace_back(value);
      }
      if (archive.IsGood()) componentConcentrations = std::move(values);
    }
    // The three lists are brought to one common length, because the report indexes names and
    // concentrations by the position in componentInUse.
    componentInUse.resize(kBlendComponents, 0);
    componentNames.resize(kBlendComponents);
    componentConcentrations.resize(kBlendComponents, DActiveGasPctConc(0.0));
  }
  return archive.IsGood();
}

// Writes the fields in the order of ReadBody's version-16 path. The version number is not written
// here, so the caller has to store it for ReadBody to receive.
bool SAdsorptiveData::WriteBody(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(gasName);
  archive.Transfer(mnemonic);
  archive.Transfer(dosingMode);
  TransferTypedValue(archive, maxManifoldPressure);
  archive.Transfer(nonCondensable);
  TransferTypedValue(archive, nonIdeality);
  TransferTypedValue(archive, densityConversionFactor);
  archive.Transfer(hardSphereDiameter);
  TransferTypedValue(archive, crossSectionalArea);
  TransferTypedValue(archive, molecularWeight);
  TransferTypedValue(archive, mfcGasConstant);
  archive.Transfer(psatTable);
  archive.Transfer(compressibilityText);
  archive.Transfer(compressibilityCorrection);
  TransferAntoine(archive);
  archive.Transfer(massSpecList);
  archive.Transfer(referenceFactors);
  archive.Transfer(compressibility);
  archive.Transfer(chargeFromInlet);
  archive.Transfer(purify);
  archive.Transfer(controlVaporTemperature);
  TransferTypedValue(archive, vaporTemperature);
  TransferTypedValue(archive, thermalConductivity);
  WriteU16List(archive, spectrumMasses);
  WriteU16List(archive, spectrumIntensities);
  archive.Transfer(blend);
  TransferTypedValue(archive, activeGasConcentration);
  archive.Transfer(balanceGasName);
  archive.Transfer(activeGasName);
  WriteU16List(archive, componentInUse);
  // Names and concentrations each carry their own count, as ReadBody checks each against the bytes
  // left.
  auto count = static_cast<uint32_t>(componentNames.size());
  archive.Transfer(count);
  for (CStr& name : componentNames) archive.Transfer(name);
  count = static_cast<uint32_t>(componentConcentrations.size());
  archive.Transfer(count);
  for (DActiveGasPctConc& value : componentConcentrations) TransferTypedValue(archive, value);
  // Stops the build when the version constant changes, so that this field list and the version
  // branches of ReadBody are updated along with it.
  static_assert(kCurrentVersion == 16);
  return archive.IsGood();
}

CStr ReadFixedAnsiText(CDataArchive& archive, size_t width) {
  // The full width is always consumed, even when the text is shorter, so the next field starts at
  // the right place. With width 4, "N2" and two zero bytes give "N2", while four characters
  // without a zero are all kept.
  std::string bytes(width, '\0');
  archive.Transfer(bytes.data(), width);
  if (!archive.IsGood()) return CStr();
  size_t end = bytes.find('\0');
  if (end != std::string::npos) bytes.resize(end);
  return CStr::FromAnsi(bytes);
}
