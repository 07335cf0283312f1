/*
 * Builds one record per row of a fixed table of directory kinds, fills each from its settings and
 * answers lookups by kind number. Load creates the records, reads them and then installs a lookup
 * that captures this object, so the object must stay alive until its destructor takes the lookup
 * out again. Save writes the same records back in an order of its own.
 */
#include "app/settings/DirectoryRecords.h"

namespace {

struct SDirectoryKind {
  int32_t kind;
  int32_t titleId;
  const char16_t* filter;
  const char16_t* subfolder;
  const char16_t* key;
};

const SDirectoryKind kKinds[] = {
    {1, 1944, u"*.SMP", u"data", u"SampleDirectoryInfo"},
    {2, 1944, u"*.MTH", u"param", u"MethodDirectoryInfo"},
    {3, 2063, u"*.SVT", u"service", u"ScriptDirectoryInfo"},
    {4, 2063, u"*.SVT", u"service/userdiag", u"ScriptUserDiagDirectoryInfo"},
    {5, 2063, u"*.SVT", u"service/template", u"ScriptTemplateDirectoryInfo"},
    {6, 1944, u"*.*", u"service/template", u"TemplateDirectoryInfo"},
    {7, 1945, u"*.*", u"param", u"ParamDirectoryInfo"},
    {8, 1951, u"*.*", u"", u"ZTableDirectoryInfo"},
    {9, 1943, u"*.*", u"Libraries", u"LibraryDirectoryInfo"},
    {10, 1947, u"*.PDF", u"data", u"StartDirectoryInfo"},
    {11, 1949, u"*.REF", u"referenc", u"ReferenceDirectoryInfo"},
    {12, 1945, u"*.*", u"param", u"DeveloperDirectoryInfo"},
    {13, 1945, u"*.*", u"data", u"ImportDirectoryInfo"},
    {14, 1945, u"*.*", u"data", u"ExportDirectoryInfo"},
    {15, 1952, u"*.KVX", u"data", u"ConvertDirectoryInfo"},
    {16, 1941, u"*.PY", u"scripts", u"UserPythonScriptDirectoryInfo"},
    {17, 1940, u"*.zip", u"", u"ProbDiagDirectoryInfo"},
    {18, 3317, u"", u"", u"MassSpecDirectoryInfo"},
    {19, 1945, u"*.*", u"", u"RepositoryDirectoryInfo"},
    {20, 1950, u"*.*", u"", u"BasicModeExportDataDirInfo"},
    {21, 1954, u"*.SPC", u"spc", u"SPCDirectoryInfo"},
    {22, 1945, u"*.NBK", u"data/notebooks", u"NotebookDirectoryInfo"},
};

// The orders in which the records read and write their settings.
const int32_t kLoadOrder[] = {1, 15, 2, 3, 4, 5, 10, 18, 12, 21, 22, 7, 11, 6, 13, 14, 19, 20, 8, 9, 16, 17};
// Holds the same 22 kinds as the load order; only 21 and 22 move, from behind 12 to the end. A
// kind added to the table needs an entry in both lists, or it is not read or not written.
const int32_t kSaveOrder[] = {1, 15, 2, 3, 4, 5, 10, 18, 12, 7, 11, 6, 13, 14, 19, 20, 8, 9, 16, 17, 21, 22};

}  // namespace

CDirectoryRecords::~CDirectoryRecords() {
  // An object that never loaded has installed no lookup, so it leaves the current one alone.
  if (m_installed) SetDirectoryInfoSource(nullptr);
}

void CDirectoryRecords::Load() {
  m_records.clear();
  for (const SDirectoryKind& kind : kKinds)
    m_records[kind.kind] = std::make_shared<CFileSelectorInfo>(CStr(kind.key), CStr(), CStr(kind.filter), 0,
                                                               kind.titleId, CStr(kind.subfolder));
  // The subscript creates an empty pointer for a number that has no table row, and the call would
  // then go through null, so this order may name only kinds of the table.
  for (int32_t kind : kLoadOrder) m_records[kind]->LoadSettings();
  // A number without a record gives null here, while GetRecord gives the fallback record.
  SetDirectoryInfoSource([this](int32_t number) -> CFileSelectorInfo* {
    auto it = m_records.find(number);
    return it == m_records.end() ? nullptr : it->second.get();
  });
  m_installed = true;
}

void CDirectoryRecords::Save() const {
  for (int32_t kind : kSaveOrder) {
    auto it = m_records.find(kind);
    if (it != m_records.end()) it->second->SaveSettings();
  }
}

CFileSelectorInfo& CDirectoryRecords::GetRecord(int32_t kind) {
  auto it = m_records.find(kind);
  return it == m_records.end() ? GetFallbackDirectoryInfo() : *it->second;
}
