/*
 * Decodes two fixed-size binary gas records and keeps two small gas tables indexed by stored code.
 * A file's leading bytes go through FromBytes into a record, whose name and mnemonic then
 * overwrite the user entry of the matching table. The tables are shared by the whole process and
 * are not locked, so a lookup of the user code returns the gas of the latest read until
 * ResetUserGas is called. Records must therefore be read before their user code is looked up.
 */
#include "gas/adsorptive/GasDataRecords.h"

#include <bit>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Field widths count 16-bit characters: 16 take 32 bytes and 4 take 8, which makes the 40 bytes of
// gas at the start of both records.
constexpr size_t kNameChars = 16;
constexpr size_t kMnemonicChars = 4;
// Limits for the table entries, separate from the narrower fields in the file.
constexpr size_t kMaxName = 40;
constexpr size_t kMaxMnemonic = 5;

constexpr std::array<float, 23> kDefaultValues = {
    0.0015468f, 0.001558f, 9.53f,   0.162f, 6.6e-5f, 1.0f,  0.0f,    0.162f, 6.6e-5f, 1.0f,   0.0f,   0.138f,
    0.000114f,  1.3633f,   -3.744f, 0.136f, 6.3e-5f, 1.25f, -3.242f, 0.21f,  3.0e-5f, 1.919f, -11.82f};
constexpr std::array<float, 4> kDefaultGroup = {0.162f, 6.6e-5f, 1.0f, 0.0f};
constexpr std::array<float, 11> kGroupM = {6.6e-5f, 0.142f, 0.00128f, 2.95f, 2.53f, 3.145f, 3.625f, 0, 0, 0, 0};
constexpr std::array<float, 11> kGroupM2 = {6.6e-5f, 0.17f, 0.0018159f, 3.23f, 2.77f, 3.145f, 3.604f, 0, 0, 0, 0};
constexpr std::array<float, 11> kGroupM3 = {6.6e-5f, 0.162f, 0.001546f, 3.0f, 2.574f, 3.145f, 3.86f, 0, 0, 0, 0};

uint32_t U32(const uint8_t* bytes) {
  // The bytes are combined low byte first, whatever the machine's own order. Each is widened
  // before its shift, as a shift by 24 could overflow a signed int. Bytes 00 00 80 3F give
  // 0x3F800000, which F32 turns into 1.0.
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
float F32(const uint8_t* bytes) { return std::bit_cast<float>(U32(bytes)); }

// UTF-16LE up to its zero character, within the field's characters.
CStr FieldText(const uint8_t* bytes, size_t chars) {
  std::u16string text;
  for (size_t i = 0; i < chars; ++i) {
    const char16_t c = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    // Characters after the first zero are ignored; a field without one uses its full width, so
    // nothing beyond the field is read.
    if (c == 0) break;
    text.push_back(c);
  }
  return CStr(text);
}

std::array<SGasCodeEntry, 5>& TableA() {
  // The position is the stored code, so entries must not be reordered, and kUserGasCodeA must keep
  // pointing at "OTH". The caller gets a reference to the one shared table.
  static std::array<SGasCodeEntry, 5> table = {SGasCodeEntry{u"N2", u"Nitrogen"}, SGasCodeEntry{u"OTH", u"Other"},
                                               SGasCodeEntry{u"Ar", u"Argon"}, SGasCodeEntry{u"O2", u"Oxygen"},
                                               SGasCodeEntry{u"Kr", u"Krypton"}};
  return table;
}

std::array<SGasCodeEntry, 4>& TableB() {
  // The same gas has a different code here than in table A: N2 is 3 instead of 0, and Ar is 1
  // instead of 2.
  static std::array<SGasCodeEntry, 4> table = {SGasCodeEntry{u"OTH", u"Other"}, SGasCodeEntry{u"Ar", u"Argon"},
                                               SGasCodeEntry{u"CO2", u"Carbon Dioxide"},
                                               SGasCodeEntry{u"N2", u"Nitrogen"}};
  return table;
}

SGasCodeEntry& UserGas(EGasTable table) {
  return table == EGasTable::A ? TableA()[kUserGasCodeA] : TableB()[kUserGasCodeB];
}

void TakeUserGas(EGasTable table, const CStr& name, const CStr& mnemonic) {
  SGasCodeEntry& entry = UserGas(table);
  entry.name = name.Left(static_cast<int>(kMaxName));
  entry.mnemonic = mnemonic.Left(static_cast<int>(kMaxMnemonic));
}

// The record from the first bytes of the file (its defaults when they are short); the table's user gas
// takes its gas.
template <typename Record>
Record ReadRecordFile(const CFileSpec& file, EGasTable table) {
  // Only kSize bytes are requested, so extra content in a longer file is ignored.
  std::vector<uint8_t> bytes(Record::kSize, 0);
  std::ifstream in(file.GetFullPath().ToUtf8(), std::ios::binary);
  size_t read = 0;
  if (in) {
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short file gives fewer than kSize bytes and an unopened one gives 0; FromBytes answers
    // both with the defaults.
    read = static_cast<size_t>(in.gcount());
  }
  Record record;
  record.FromBytes(bytes.data(), read);
  // Runs after a failed read too: the user gas then becomes "OTHER" with "OTH", so a gas from an
  // earlier file does not linger.
  TakeUserGas(table, record.name, record.mnemonic);
  return record;
}

}  // namespace

void SGasRecordGas::ReadGas(const uint8_t* bytes) {
  name = FieldText(bytes, kNameChars);
  mnemonic = FieldText(bytes + 32, kMnemonicChars);
}

SGasDataRecord::SGasDataRecord() : values(kDefaultValues) { groups.fill(kDefaultGroup); }

bool SGasDataRecord::FromBytes(const uint8_t* bytes, size_t size) {
  *this = SGasDataRecord();
  // The defaults are already in place here, so a null or short buffer leaves a complete record,
  // never a half-filled one.
  if (!bytes || size < kSize) return false;
  ReadGas(bytes);
  // The 23 floats start behind the gas at byte 40 and end at 132; 25 groups of 16 bytes then reach
  // 532, which is kSize.
  for (size_t i = 0; i < values.size(); ++i) values[i] = F32(bytes + 40 + 4 * i);
  for (size_t g = 0; g < groups.size(); ++g)
    for (size_t i = 0; i < 4; ++i) groups[g][i] = F32(bytes + 132 + 16 * g + 4 * i);
  return true;
}

SGasDataRecordM::SGasDataRecordM() {
  // The general fill must come first, as groups 2 and 3 then replace their copies with values of
  // their own.
  groups.fill(kGroupM);
  groups[2] = kGroupM2;
  groups[3] = kGroupM3;
}

bool SGasDataRecordM::FromBytes(const uint8_t* bytes, size_t size) {
  *this = SGasDataRecordM();
  if (!bytes || size < kSize) return false;
  ReadGas(bytes);
  // The 16 reserved bytes are kept unchanged from byte 40 to 56; 10 groups of 44 bytes then end at
  // 496, which is kSize.
  for (size_t i = 0; i < reserved.size(); ++i) reserved[i] = bytes[40 + i];
  for (size_t g = 0; g < groups.size(); ++g)
    for (size_t i = 0; i < 11; ++i) groups[g][i] = F32(bytes + 56 + 44 * g + 4 * i);
  return true;
}

SGasDataRecord ReadGasDataFile(const CFileSpec& file) { return ReadRecordFile<SGasDataRecord>(file, EGasTable::A); }

SGasDataRecordM ReadGasDataFileM(const CFileSpec& file) { return ReadRecordFile<SGasDataRecordM>(file, EGasTable::B); }

SGasCodeEntry GetGasCodeEntry(EGasTable table, size_t code) {
  // Returns a copy, so an entry already fetched does not change when a later read replaces the
  // user gas.
  if (table == EGasTable::A) return code < TableA().size() ? TableA()[code] : SGasCodeEntry{};
  return code < TableB().size() ? TableB()[code] : SGasCodeEntry{};
}

size_t GetUserGasCode(EGasTable table) { return table == EGasTable::A ? kUserGasCodeA : kUserGasCodeB; }

// Goes through the same path as a record read. Without this call the last gas read stays in the
// table for the rest of the process.
void ResetUserGas(EGasTable table) { TakeUserGas(table, CStr(u"Other"), CStr(u"OTH")); }
