/*
 * Turns a foreign data file into calls on an import target. ImportForeignFile picks a branch from
 * the file's name, and the binary branches read and check the file before they touch the target.
 * The target's calls then run in a fixed order: parts, status, collected data where the branch has
 * any, and FinishImport last. The text branch differs, as the target reads the table itself and
 * FinishImport is not called.
 */
#include "sample/imports/ForeignImport.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "foundation/text/Format.h"
#include "sample/imports/CompanionFile.h"
#include "sample/imports/HighPressureImport.h"

namespace {

constexpr int kCompactLength = 54;

// Reads exactly the buffer's size from the start of the file.
bool ReadStart(const CFileSpec& file, uint8_t* buffer, size_t size) {
  std::ifstream in(file.GetFullPath().ToUtf8(), std::ios::binary);
  // A longer file passes and its tail is ignored; a shorter one fails, though the buffer may
  // already hold part of it.
  return in && in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size)) &&
         static_cast<size_t>(in.gcount()) == size;
}

// Byte offsets into an older record, which shift with its kind. The averaging field is one flag
// byte, the count 16 bits wide, and the values are consecutive floats.
struct SOlderLayout {
  size_t m_averaging, m_count, m_values, m_wordFrom, m_wordTo;
};

// Any kind other than Si and Sk gets the Sm offsets, so callers pass only these three.
const SOlderLayout& Layout(EForeignKind kind) {
  static const SOlderLayout kSi{695, 2950, 2952, 1746, 743};
  static const SOlderLayout kSk{694, 2950, 2952, 1746, 743};
  static const SOlderLayout kSm{660, 2941, 2943, 1739, 727};
  return kind == EForeignKind::Si ? kSi : kind == EForeignKind::Sk ? kSk : kSm;
}

// Stores the low byte first whatever the host's byte order: 0x1234 becomes 34 12. The offset is
// not checked, so at + 1 must lie inside the record.
void PutU16(std::array<uint8_t, kOlderRecordSize>& record, size_t at, uint16_t value) {
  record[at] = static_cast<uint8_t>(value & 0xFF);
  record[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Low byte first as well: 1.0f, with the bits 3F800000, is stored as 00 00 80 3F.
void PutF32(std::array<uint8_t, kOlderRecordSize>& record, size_t at, float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) record[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

int ImportKvx(CForeignImportTarget& target, CStr& errors, const CFileSpec& file) {
  std::vector<uint8_t> buffer(kKvxRecordSize, 0);
  if (!ReadStart(file, buffer.data(), buffer.size())) {
    errors += CStr::CStrFromId(1794);
    return 0;
  }
  const CRecordBlock record(buffer);
  target.ImportKvxParts(errors, record);
  target.SetStatus(1);
  target.ImportCollectedKvx(record);
  target.FinishImport();
  return 1;
}

// Imports the one port at sampleIndex but answers the port count of the file, which tells the
// caller how many indexes it can ask for.
int ImportHighPressure(CForeignImportTarget& target, CStr& errors, const CFileSpec& file, uint16_t sampleIndex) {
  const NZerith::SImport import = NZerith::ReadHighPressureData(file, sampleIndex);
  if (!import.m_data.IsImported()) {
    // A refused file imports nothing: no empty sample is written.
    errors += NZerith::GetImportErrorText(import, file);
    return 0;
  }
  target.ImportHighPressureParts(errors, import.m_data);
  target.SetStatus(4);
  target.FinishImport();
  return import.m_data.m_portCount;
}

// Patches its own copy of the record before handing it on, so the word copy and the volume
// defaults must stay ahead of ImportOlderParts.
int ImportOlder(CForeignImportTarget& target, CStr& errors, const CFileSpec& file, EForeignKind kind) {
  SOlderImport older;
  older.m_kind = kind;
  ReadOlderDataRecord(older.m_record, file);
  // The failure marker shares byte 0 with the record kind, so a file that itself starts with 127
  // is refused too.
  if (older.RecordKind() == kUnreadableRecord) {
    errors += CStr::CStrFromId(1794);
    return 0;
  }
  const CRecordBlock block = older.Block();
  const SOlderLayout& layout = Layout(kind);
  if (kind != EForeignKind::Sk) {
    const bool si = kind == EForeignKind::Si;
    older.m_gasCode = block.U8(si ? 710 : 655);
    older.m_gasDataFile = FindGasDataFile(file, CStr(si ? u"GASDAT.DAT" : u"GASDATM.DAT"));
    if (si)
      older.m_gasRecord = ReadGasDataFile(older.m_gasDataFile);
    else
      older.m_gasRecordM = ReadGasDataFileM(older.m_gasDataFile);
    // The error_code overload answers false for a missing or empty path instead of throwing.
    // Clearing the path waits until the gas record has been read through it.
    std::error_code missing;
    if (!std::filesystem::is_regular_file(std::filesystem::path(older.m_gasDataFile.GetFullPath().ToUtf8()), missing))
      older.m_gasDataFile = CFileSpec();
  } else {
    older.m_gasCode = block.U8(717);
  }
  // The clamp keeps the sum off the field behind the values: a stored count of 500 still reads 20
  // floats, which for Si run from 2952 up to 3032 of the 3072 bytes.
  const uint16_t count = std::min(block.U16(layout.m_count), kMaxOlderValueCount);
  // A count of zero skips the division and leaves the average at 0.
  if (block.U8(layout.m_averaging) != 0 && count != 0) {
    double sum = 0.0;
    for (uint16_t i = 0; i < count; ++i) sum += block.F32At(layout.m_values, i);
    older.m_averagedValue = sum / count;
  }
  if (older.RecordKind() != 1) PutU16(older.m_record, layout.m_wordTo, block.U16(layout.m_wordFrom));
  if (kind == EForeignKind::Sm) {
    const auto volumes = target.GetConditionsFreeSpaceVolumes();
    // Only an exact zero at 686 or 690 is replaced by the conditions' volume; other stored values
    // stay.
    for (size_t i = 0; i < 2; ++i)
      if (block.F32(686 + 4 * i) == 0.0f) PutF32(older.m_record, 686 + 4 * i, static_cast<float>(volumes[i]));
  }
  target.ImportOlderParts(errors, older);
  // Kinds other than 3 and 4 set no status and bring no collected data; they get the parts and
  // FinishImport alone.
  if (older.RecordKind() == 3) {
    target.SetStatus(1);
    target.ImportCollectedOlder(older);
  } else if (older.RecordKind() == 4) {
    target.SetStatus(4);
    if (kind != EForeignKind::Sk) target.ImportCollectedOlder(older);
  }
  target.FinishImport();
  return 1;
}

}  // namespace

// The extension wins over the prefix: "SI1.TXT" is Text, not Si.
EForeignKind RecogniseForeignFile(const CFileSpec& file) {
  const CStr extension = file.GetExtension();
  if (extension.CompareNoCase(CStr(u".KVX")) == 0) return EForeignKind::Kvx;
  if (extension.CompareNoCase(CStr(u".HIsh")) == 0) return EForeignKind::HighPressure;
  if (extension.CompareNoCase(CStr(u".TXT")) == 0 || extension.CompareNoCase(CStr(u".CSV")) == 0)
    return EForeignKind::Text;
  const CStr name = file.GetName();
  if (name.GetLength() < 2) return EForeignKind::None;
  CStr prefix(name.View().substr(0, 2));
  if (prefix.CompareNoCase(CStr(u"SI")) == 0) return EForeignKind::Si;
  if (prefix.CompareNoCase(CStr(u"SK")) == 0) return EForeignKind::Sk;
  if (prefix.CompareNoCase(CStr(u"SM")) == 0) return EForeignKind::Sm;
  return EForeignKind::None;
}

void ReadOlderDataRecord(std::array<uint8_t, kOlderRecordSize>& record, const CFileSpec& file) {
  record.fill(0);
  if (!ReadStart(file, record.data(), record.size())) {
    // A failed read can leave the first bytes of a short file behind, so the record is cleared
    // again before it is marked.
    record.fill(0);
    record[0] = kUnreadableRecord;
  }
}

CFileSpec FindGasDataFile(const CFileSpec& imported, const CStr& name) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(imported.GetFullPath().ToUtf8()).parent_path();
  std::error_code error;
  const fs::path current = fs::current_path(error);
  const std::string file = name.ToUtf8();
  // For an imported /a/b/SI1 the places are /a, then /a/b, then the parent of the working
  // directory; the first hit wins.
  for (const fs::path& place : {folder.parent_path() / file, folder / file, current.parent_path() / file}) {
    const CFileSpec found = FindFileIgnoringCase(CFileSpec(CStr::FromUtf8(place.string())));
    // The lookup answers the path it was given when nothing matches, so existence has to be tested
    // again here.
    if (found.FileExists()) return found;
  }
  return CFileSpec();
}

int ImportForeignFile(CForeignImportTarget& target, CStr& errors, const CFileSpec& file, uint16_t sampleIndex) {
  switch (RecogniseForeignFile(file)) {
    case EForeignKind::Kvx: return ImportKvx(target, errors, file);
    case EForeignKind::HighPressure: return ImportHighPressure(target, errors, file, sampleIndex);
    case EForeignKind::Si: return ImportOlder(target, errors, file, EForeignKind::Si);
    case EForeignKind::Sk: return ImportOlder(target, errors, file, EForeignKind::Sk);
    case EForeignKind::Sm: return ImportOlder(target, errors, file, EForeignKind::Sm);
    case EForeignKind::Text: {
      // The points come in as entered data. A table selects no points, so the reports keep their pressure
      // ranges (no selections are converted).
      if (target.ImportTextTable(errors, file) <= 0) return 0;
      target.SetStatus(4);
      return 1;
    }
    case EForeignKind::None: break;
  }
  // Reached only for an unrecognised file, since the other cases return.
  errors += FormatId(6603, file.GetCompactPath(kCompactLength));
  return 0;
}
