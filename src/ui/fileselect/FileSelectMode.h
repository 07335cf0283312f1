// Selection modes of the file selector: the built-in mode table and the mode record callers copy,
// adjust and hand to a CFileSelector.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/text/Str.h"

struct SFileSelectMode {
  enum EOption : int {
    kUseDestination = 0,  // the choice feeds a report or export destination
    kNameField = 1,
    kSecondText = 2,
    kStatus = 3,
    kFolderField = 4,
    kExtraChoice = 5,
    kMultiple = 6,
    kMustExist = 7,
    kOverwrite = 8,
    kColumnA = 9,
    kColumnB = 10,
    kOptionCount = 11,
  };

  int32_t mode = 1;
  uint32_t templateId = 0;
  CStr caption;
  CStr actionText;
  CStr altFilter;
  CStr filter;
  std::array<uint8_t, kOptionCount> options{};
  int32_t acceptAnyApplication = 0;

  bool Option(int option) const { return option >= 0 && option < kOptionCount && options[option] != 0; }
  void SetOption(int option, bool on) {
    if (option >= 0 && option < kOptionCount) options[option] = on ? 1 : 0;
  }

  void SetTitleId(uint32_t id) { caption = CStr::CStrFromId(id); }
  void SetActionTextId(uint32_t id) { actionText = CStr::CStrFromId(id); }
  void SetAltFilterText(const CStr& text) { altFilter = text; }
  void SetFilterText(const CStr& text) { filter = text; }
  void SetListFlag(bool on) { SetOption(kMultiple, on); }
  bool GetListFlag() const { return Option(kMultiple); }
  void SetOptionFlag(bool on) { SetOption(kMustExist, on); }
  void SetSecondEditFlag(bool on) { SetOption(kSecondText, on); }
  void SetShowColumnA(bool on) { SetOption(kColumnA, on); }
  void SetShowColumnB(bool on) { SetOption(kColumnB, on); }

  // Faces and kinds of modes.
  bool UsesShellDialog() const { return (mode >= 1 && mode <= 10) || mode == 12 || mode >= 13; }
  bool IsSaveMode() const { return mode == 2 || mode > 12; }
  bool IsFolderMode() const { return mode == 12; }
};

// A copy of the first table row of the mode (mode 1 when there is none), adjusted for secured mode:
// modes 3 and 14 allow no overwriting; modes 4 and 15 neither, and must-exist follows whether the
// current user is an analyst.
SFileSelectMode GetFileSelectMode(int32_t mode);
