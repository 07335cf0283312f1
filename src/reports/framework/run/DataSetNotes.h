// The messages a report type adds to its error list only once in a run: the sample note, a pair per overlay
// file (the overlay announcement and the file's note) and the success note.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/text/Str.h"

class CReport;
class GADList;

class CRunNotes {
 public:
  static constexpr int kOverlayNotes = 25;
  // Data set 0: the sample note; a further one: the overlay note of its file.
  void AddDataSetNote(CReport& report, const GADList& list, uint32_t i);
  void AddSuccessNote(CReport& report);

 private:
  CStr m_sampleNote;
  std::array<CStr, kOverlayNotes> m_overlayNotes;
  CStr m_successNote;
};
