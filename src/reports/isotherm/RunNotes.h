// What the surface-area and comparison types share in a run: the messages each object adds to its
// error list only once (the sample note, a pair per overlay file, the success note), and the scaling
// of a plot axis from the stored plot options.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/text/Str.h"

class CReport;
class GADList;
struct SReportGraphAxis;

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

// Automatic: automatic maximum, minimum 0. Fixed: the two limits; when mayDescend and the lower is
// not below the upper, swapped with the axis drawn reversed.
void SetPlotAxisRange(SReportGraphAxis& axis, bool automatic, double lower, double upper, bool mayDescend);
