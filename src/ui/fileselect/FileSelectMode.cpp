/*
 * Builds the table of built-in selection modes once, at the first request, and hands out copies of
 * its rows. Each compact row is expanded into a full record, with text ids resolved and option
 * numbers turned into flags. A lookup then adjusts its copy in secured mode, so the shared table
 * stays unchanged.
 */
#include "ui/fileselect/FileSelectMode.h"

#include <initializer_list>
#include <vector>

#include "app/settings/OptionKeyNotify.h"
#include "security/UserSecurity.h"

namespace {

struct SModeRow {
  int32_t mode;
  uint32_t templateId;
  uint32_t captionId;  // 0: no caption
  uint32_t actionId;
  const char16_t* altFilter;
  const char16_t* filter;
  // Option numbers as in SFileSelectMode::EOption: {1, 4, 6} would switch on kNameField,
  // kFolderField and kMultiple. The list does not own its numbers, which live as long as the row
  // array, so they are turned into flags before the lambda returns.
  std::initializer_list<int> options;
};

const std::vector<SFileSelectMode>& ModeTable() {
  static const std::vector<SFileSelectMode> table = [] {
    const SModeRow rows[] = {
        {1, 0, 0, 2421, u"*.RPT", u"*.*", {6}},
        {2, 0, 0, 2422, u"*.RPT", u"*.*", {8}},
        {3, 1195, 1613, 2421, u"*.RPT", u"*.SMP", {1, 2, 3, 4, 6}},
        {4, 1225, 2662, 2421, u"*.RPT", u"*.STB", {1, 2, 4, 6}},
        {5, 1076, 1618, 2421, u"*.RPT", u"*.SMP", {0, 1, 3, 4, 6, 7}},
        {6, 1077, 2663, 2425, u"*.RPT", u"*.RPT", {0, 1, 4, 6, 7}},
        {7, 1076, 1603, 2425, u"*.RPT", u"*.SMP", {0, 1, 3, 4, 6, 7}},
        {8, 1077, 2663, 2425, u"*.RPT", u"*.RPT", {0, 1, 4, 6, 7}},
        {9, 1083, 1602, 2427, u"*.RPT", u"*.SMP", {0, 1, 3, 4, 5, 6, 7}},
        {10, 1079, 1601, 2430, u"*.KVX", u"*.SMP", {1, 4, 5, 6, 7}},
        {11, 1090, 1613, 2425, u"*.RPT", u"*.SMP", {2, 3, 4, 6}},
        {12, 0, 3098, 1716, u"*.RPT", u"*.*", {}},
        {14, 1195, 2664, 2661, u"*.RPT", u"*.SMP", {1, 2, 3, 4, 8}},
        {15, 1225, 2665, 2661, u"*.RPT", u"*.STB", {1, 2, 4, 8}},
    };
    std::vector<SFileSelectMode> out;
    for (const SModeRow& row : rows) {
      SFileSelectMode m;
      m.mode = row.mode;
      m.templateId = row.templateId;
      if (row.captionId != 0) m.caption = CStr::CStrFromId(row.captionId);
      m.actionText = CStr::CStrFromId(row.actionId);
      m.altFilter = row.altFilter;
      m.filter = row.filter;
      for (int option : row.options) m.SetOption(option, true);
      out.push_back(m);
    }
    return out;
  }();
  return table;
}

}  // namespace

SFileSelectMode GetFileSelectMode(int32_t mode) {
  const std::vector<SFileSelectMode>& table = ModeTable();
  // The row of mode 1 has to stay first, because an unlisted number falls back to it: asking for
  // 13 gives a record whose mode is 1.
  SFileSelectMode copy = table.front();
  for (const SFileSelectMode& row : table) {
    if (row.mode == mode) {
      copy = row;
      break;
    }
  }
  if (IsSecuredMode()) {
    if (copy.mode == 3 || copy.mode == 14) copy.SetOption(SFileSelectMode::kOverwrite, false);
    if (copy.mode == 4 || copy.mode == 15) {
      copy.SetOption(SFileSelectMode::kOverwrite, false);
      copy.SetOption(SFileSelectMode::kMustExist, IsCurrentUserAnalyst());
    }
  }
  return copy;
}
