/*
 * Loads the reference table from its stored subset or, failing that, from tab-separated text. The
 * constructor tries the stored list first and calls SetDefaults when that read fails; SetDefaults
 * passes the definitions file to ReadMassSpecDefinitions, which builds entries from pairs of
 * lines. GetMassSpecTable makes the one shared table and saves it when the file held no list.
 */
#include "gas/massspec/MassSpecTable.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "persistence/subsetfile/SubsetFile.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

constexpr size_t kMaxLine = 255;
constexpr char16_t kTableFileName[] = u"MS-GAS.DAT";
constexpr char16_t kDefinitionsFileName[] = u"MS-GAS.DEF";

// The next line of at most 255 characters (a longer line goes on as the next one), without its line
// end; false at the end of the text.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  int c = 0;
  while (line.size() < kMaxLine && (c = in.get()) != std::char_traits<char>::eof()) {
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
  }
  if (line.empty() && c == std::char_traits<char>::eof()) return false;
  return true;
}

// Empty fields are dropped, so tabs in a row act as one, and a line of just CR gives no fields,
// which ends the definitions.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < line.size()) {
    size_t end = line.find('\t', start);
    if (end == std::string::npos) end = line.size();
    std::string field = line.substr(start, end - start);
    while (!field.empty() && (field.back() == '\r' || field.back() == '\n')) field.pop_back();
    if (!field.empty()) fields.push_back(std::move(field));
    start = end + 1;
  }
  return fields;
}

// A field that begins with a number (after blanks); what follows the number is ignored.
bool ParseNumber(const std::string& field, double& value) {
  // std::from_chars takes neither leading blanks nor a plus sign, so both are skipped first: "
  // +28.0" gives 28.
  size_t i = field.find_first_not_of(" \f\v\r\n");
  if (i == std::string::npos) return false;
  if (field[i] == '+') ++i;
  auto result = std::from_chars(field.data() + i, field.data() + field.size(), value);
  return result.ec == std::errc();
}

// The mass line starts at field 1, after the name, and so needs 11 fields; the intensity line
// needs 10. Further fields are ignored.
bool ParseTen(const std::vector<std::string>& fields, size_t first, CDoubleArray& out) {
  if (fields.size() < first + SMassSpecTableEntry::kPeaks) return false;
  for (uint32_t k = 0; k < SMassSpecTableEntry::kPeaks; ++k)
    if (!ParseNumber(fields[first + k], out[k])) return false;
  return true;
}

}  // namespace

void ReadMassSpecDefinitions(std::istream& text, CMassSpecList& list) {
  std::string line;
  while (ReadLine(text, line)) {
    std::vector<std::string> fields = SplitFields(line);
    if (fields.empty()) return;
    // Comments are recognised where a name line is due; a "#" line between the two lines of an
    // entry fails to parse and ends the reading.
    if (fields[0][0] == '#') continue;
    SMassSpecTableEntry entry;
    // A name ends at a NUL character, as the stored form of a name does.
    entry.name = CStr::FromAnsi(fields[0].substr(0, fields[0].find('\0')));
    std::string second;
    if (!ParseTen(fields, 1, entry.masses) || !ReadLine(text, second) ||
        !ParseTen(SplitFields(second), 0, entry.intensities))
      return;
    // New names go in at the front, so entries A, B, C in the text end up as C, B, A.
    list.AddOrReplace(entry);
  }
}

CMassSpecTable::CMassSpecTable(const CFileSpec& path, int openMode)
    : CCoordSubset(path, openMode, false), m_path(path) {
  CSubsetFile* file = GetSubsetFile();
  // Noted before the read: a stored list that fails to load also gets the defaults, but must not
  // count as missing.
  m_noStoredList = !file || !file->HasSubset(kSubsetType);
  InitFromFile();
  if (!ReadFromOtherFile(CFileSpec(), openMode)) SetDefaults();
}

void CMassSpecTable::SetDefaults() {
  m_list.Clear();
  CFileSpec definitions(m_path);
  definitions.SetFileName(kDefinitionsFileName);
  std::ifstream in(definitions.GetFullPath().ToUtf8(), std::ios::binary);
  if (in) ReadMassSpecDefinitions(in, m_list);
}

bool CMassSpecTable::ReadMembers(std::istream& in) { return m_list.Read(in); }

bool CMassSpecTable::WriteMembers(std::ostream& out) { return m_list.Write(out); }

const SMassSpecTableEntry& CMassSpecTable::FindEntry(const CStr& name) const {
  return m_list.GetAt(m_list.IndexOf(name));
}

CMassSpecTable& GetMassSpecTable() {
  // The static is built once, on the first call, even when several threads call at the same time.
  static std::unique_ptr<CMassSpecTable> table = [] {
    CFileSpec path = GetSettingsDirectorySpec();
    path.SetFileName(kTableFileName);
    auto made = std::make_unique<CMassSpecTable>(path, 3);
    if (made->HadNoStoredList()) made->SaveAsFile(CFileSpec());
    return made;
  }();
  return *table;
}
