/*
 * Holds the file-kind table and the status list and looks entries up by a linear search. The kind
 * table is fixed once built, whereas the status list is filled on first use and can be rebuilt
 * with ReloadStatusList. Lookups return references into these tables, with a fallback entry
 * instead of a failure.
 */
#include "ui/fileselect/FileKindInfo.h"

#include "foundation/files/FileSpec.h"

CStr SFileKindInfo::GetDescription() const {
  // Both -1 and 0 mean that there is no description, giving an empty text.
  return descriptionId > 0 ? CStr::CStrFromId(static_cast<uint32_t>(descriptionId)) : CStr();
}

const std::vector<SFileKindInfo>& GetFileKindTable() {
  // The order of rows matters, since lookups stop at the first match. Some patterns occur twice:
  // \"*.TXT\" belongs to kinds 29 and 58, and a lookup by text finds 29. Kind 0 must stay first
  // because it is the fallback.
  static const std::vector<SFileKindInfo> table = {
      {0, u"", -1, 13},
      {1, u"*.SMP", 1331, 5},
      {2, u"*.MTH", 1349, 3},
      {3, u"*.DMT", 1348, 13},
      {5, u"*.ADP", 1332, 0},
      {4, u"*.ANC", 1333, 1},
      {6, u"*.RPO", 1334, 4},
      {7, u"*.SPC", 1386, 9},
      {64, u"*.NBK", 1391, 12},
      {8, u"*.STB", 1335, 8},
      {9, u"*.DEG", 1336, 2},
      {45, u"*.PEN", 1364, 6},
      {12, u"*.MTP", 1339, 7},
      {16, u"*.CUP", 1387, 10},
      {17, u"*.LIQ", 1388, 11},
      {18, u"*.hvlreg", 1389, 13},
      {10, u"*.ALS", 1337, 13},
      {11, u"*.THK", 1338, 13},
      {13, u"*.FPI", 1340, 13},
      {14, u"*.RPT", 1341, 13},
      {15, u"LIST.LST", 1342, 13},
      {19, u"*.SVT", 1343, 13},
      {20, u"*.SAC", 1344, 13},
      {21, u"*.SRO", 1347, 13},
      {22, u"*.OX", 1359, 13},
      {24, u"*.SVT-Q41", 1343, 13},
      {25, u"*.SAC-Q41", 1344, 13},
      {26, u"*.SRO-Q41", 1347, 13},
      {27, u"*.HTM", 1345, 13},
      {28, u"*.PDF", 1346, 13},
      {29, u"*.TXT", 1350, 13},
      {31, u"*.XLS", 1351, 13},
      {32, u"*.XML", 3335, 13},
      {33, u"*.EMF", 1352, 13},
      {34, u"*.BMP", 1353, 13},
      {35, u"*.PY", 1354, 13},
      {36, u"*.PYW", 1355, 13},
      {37, u"*.PYRPT", 1384, 13},
      {38, u"*.zip", 1356, 13},
      {39, u"*.DB3", 1357, 13},
      {40, u"*.CAL", 1361, 13},
      {41, u"*.VCL", 1385, 13},
      {42, u"*.TPL", 1360, 13},
      {43, u"*.DTA", 1362, 13},
      {44, u"*.HOA", 1363, 13},
      {46, u"*.QNT", 1365, 13},
      {47, u"*.KVX", 1366, 13},
      {48, u"*.DAT", 1382, 13},
      {49, u"*.HIsh", 1381, 13},
      {50, u"*.MBTA", 3736, 13},
      {51, u"*.ICCS", 3739, 13},
      {52, u"*.SEQ", 1367, 13},
      {53, u"*.REF", 1368, 13},
      {54, u"*.DF2", 1369, 13},
      {55, u"*.DF3", 1370, 13},
      {56, u"*.LOG", 1371, 13},
      {57, u"*.CSV", 1372, 13},
      {58, u"*.TXT", 1373, 13},
      {59, u"*.DAT", 1392, 13},
      {60, u"*.ASC", 1374, 13},
      {61, u"*.MDC", 1375, 13},
      {62, u"*.XLS", 1376, 13},
      {63, u"*.PKE", 1377, 13},
      {65, u"*.*", 1378, 13},
      {66, u"", -1, 13},
      {0, u"", 0, 0},
      {0, u"", 0, 0},
  };
  return table;
}

const SFileKindInfo& FindFileKindInfo(int32_t kind) {
  const auto& table = GetFileKindTable();
  for (const SFileKindInfo& e : table)
    if (e.kind == kind) return e;
  return table.front();
}

const SFileKindInfo& FindFileKindByText(const CStr& pattern) {
  const auto& table = GetFileKindTable();
  CStr text = pattern;
  // A bare extension (".SMP") is read as a pattern.
  if (!text.IsEmpty() && text.GetAt(0) == u'.') text = CStr(u"*") + text;
  CFileSpec spec(text);
  // A text without an extension cannot name a kind, so it gets the fallback row.
  if (spec.GetExtension().IsEmpty()) return table.front();
  for (const SFileKindInfo& e : table) {
    // Rows without a pattern, among them the fallback and the closing rows, are no candidates for
    // a match by extension.
    if (e.pattern.IsEmpty()) continue;
    if (CFileSpec(e.pattern).IsSameExtension(spec)) return e;
  }
  return table.front();
}

// Key 0 finds kind 5, which stands before the closing rows that also carry 0. Key 13 is shared by
// many rows and finds the first one, kind 0.
const SFileKindInfo& FindFileKindByKey(int32_t key) {
  const auto& table = GetFileKindTable();
  for (const SFileKindInfo& e : table)
    if (e.infoKey == key) return e;
  return table.front();
}

namespace {

// A function-local static is built on first call, so other static objects can use the list
// whatever their initialisation order.
std::vector<SStatusEntry>& StatusList() {
  static std::vector<SStatusEntry> list;
  return list;
}

}  // namespace

// Clearing the list ends the life of its entries, so references obtained from GetStatusList's
// elements or FindKeyedText must not be kept across a reload.
void ReloadStatusList() {
  static const struct {
    uint32_t id;
    int32_t status;
  } kRows[] = {{1506, 1}, {1514, 16}, {1507, 2}, {1508, 4}, {1510, 32}, {1511, 64}, {1509, 8}, {0, -1}};
  std::vector<SStatusEntry>& list = StatusList();
  list.clear();
  for (const auto& row : kRows) {
    // The row with status -1 ends the list and is not added itself, which leaves seven entries.
    if (row.status == -1) break;
    list.push_back({CStr::CStrFromId(row.id), row.id, row.status});
  }
}

const std::vector<SStatusEntry>& GetStatusList() {
  if (StatusList().empty()) ReloadStatusList();
  return StatusList();
}

const CStr& FindKeyedText(int32_t status) {
  // Static so that a reference to it can be returned when no status matches.
  static const CStr empty;
  for (const SStatusEntry& e : GetStatusList())
    if (e.status == status) return e.description;
  return empty;
}
