/*
 * Keeps one adsorptive record and stores a selection of its fields in a compact, versioned form.
 * Reading starts from defaults and overlays what the stream's version contains, so fields missing
 * from older data keep default values. The first byte tells the marked form from an older one
 * holding only name and mnemonic; writing uses the marked form in its current version. The default
 * gas is built once on first use and supplies the name and mnemonic for every reset.
 */
#include "gas/adsorptive/GasDescription.h"

#include <istream>
#include <ostream>
#include <string>

#include "gas/adsorptive/RecordTransfer.h"
#include "persistence/containers/DataArchive.h"

namespace {

CStr ReadTrimmedText(CDataArchive& archive, size_t width) {
  CStr text = ReadFixedAnsiText(archive, width);
  // Trimming follows the cut at the first zero byte, so space padding is removed as well.
  text.Trim();
  return text;
}

// The members that version 7 added, in either direction.
void TransferVersion7(CDataArchive& archive, SAdsorptiveData& r) {
  // Read and Write share this sequence, which keeps both directions in the same order.
  archive.Transfer(r.blend);
  TransferTypedValue(archive, r.crossSectionalArea);
  TransferTypedValue(archive, r.molecularWeight);
  TransferTypedValue(archive, r.thermalConductivity);
  archive.Transfer(r.compressibilityText);
  r.TransferAntoine(archive);
}

}  // namespace

const GasDescription& GetDefaultGasDescription() {
  // Uses the two-argument constructor on purpose: the default one calls SetDefaults, which would
  // enter this function again while the static is still being initialized.
  static const GasDescription kDefault(CStr::CStrFromId(3358), CStr());
  return kDefault;
}

GasDescription::GasDescription() : m_record(std::make_unique<SAdsorptiveData>()) { SetDefaults(); }

GasDescription::GasDescription(const CStr& gasName, const CStr& mnemonic)
    : m_record(std::make_unique<SAdsorptiveData>()) {
  m_record->gasName = gasName;
  m_record->mnemonic = mnemonic;
}

GasDescription::GasDescription(const GasDescription& other)
    : CBaseDataContainer(other), m_record(std::make_unique<SAdsorptiveData>(*other.m_record)) {}

GasDescription& GasDescription::operator=(const GasDescription& other) {
  // The contents are copied into the existing record, so references obtained from GetRecord stay
  // valid.
  if (this != &other) *m_record = *other.m_record;
  return *this;
}

GasDescription::~GasDescription() = default;

void GasDescription::SetDefaults() {
  m_record->SetDefaults();
  const GasDescription& builtIn = GetDefaultGasDescription();
  // The comparison keeps the built-in gas from copying its own fields onto themselves.
  if (&builtIn != this) {
    m_record->gasName = builtIn.m_record->gasName;
    m_record->mnemonic = builtIn.m_record->mnemonic;
  }
  m_record->compressibility.SetDefaults();
}

bool GasDescription::Read(std::istream& in) {
  SetDefaults();
  CDataArchive archive(in);
  SAdsorptiveData& r = *m_record;
  // peek leaves the byte in the stream, so the unmarked form is still read from its first byte: 41
  // for the name and 4 for the mnemonic.
  if (in.peek() != kMarker) {
    r.gasName = ReadTrimmedText(archive, 41);
    r.mnemonic = ReadTrimmedText(archive, 4);
    return archive.IsGood();
  }
  uint8_t marker = 0;
  uint8_t v = 0;
  archive.Transfer(marker);
  archive.Transfer(v);
  if (!archive.IsGood()) return false;
  // Version 0 and versions above 7 are refused before any field is read. The archive is marked
  // failed so that its state agrees with the false result.
  if (v == 0 || v > kVersion) {
    archive.SetFail();
    return false;
  }
  archive.Transfer(r.gasName);
  archive.Transfer(r.mnemonic);
  TransferTypedValue(archive, r.mfcGasConstant);
  archive.Transfer(r.hardSphereDiameter);
  if (v >= 2) TransferTypedValue(archive, r.maxManifoldPressure);
  // Versions 3 to 6 hold a 16-bit word here that has no member; it must still be read, or every
  // later field would be shifted by two bytes.
  if (v >= 3 && v <= 6) {
    uint16_t discarded = 0;
    archive.Transfer(discarded);
  }
  if (v >= 4) TransferTypedValue(archive, r.activeGasConcentration);
  if (v >= 5) archive.Transfer(r.compressibility);
  if (v >= 6) {
    archive.Transfer(r.activeGasName);
    archive.Transfer(r.balanceGasName);
  }
  if (v >= 7) TransferVersion7(archive, r);
  return archive.IsGood();
}

bool GasDescription::Write(std::ostream& out) const {
  CDataArchive archive(out);
  // The record is reached through a pointer, so it stays modifiable in this const method, as
  // Transfer needs for its two-way references. The order below must match the version-7 path of
  // Read.
  SAdsorptiveData& r = *m_record;
  uint8_t marker = kMarker;
  uint8_t v = kVersion;
  archive.Transfer(marker);
  archive.Transfer(v);
  archive.Transfer(r.gasName);
  archive.Transfer(r.mnemonic);
  TransferTypedValue(archive, r.mfcGasConstant);
  archive.Transfer(r.hardSphereDiameter);
  TransferTypedValue(archive, r.maxManifoldPressure);
  TransferTypedValue(archive, r.activeGasConcentration);
  archive.Transfer(r.compressibility);
  archive.Transfer(r.activeGasName);
  archive.Transfer(r.balanceGasName);
  TransferVersion7(archive, r);
  return archive.IsGood();
}
