/*
 * Adds notes to a report's error list and compares each with the remembered texts, so that a
 * repeated note is left out.
 */
#include "reports/framework/run/DataSetNotes.h"

#include "reports/framework/run/GAD.h"
#include "reports/framework/run/Report.h"
#include "sample/document/GasAdsSample.h"

namespace {

constexpr int kCompactNameLength = 54;

}  // namespace

void CRunNotes::AddDataSetNote(CReport& report, const GADList& list, uint32_t i) {
  if (i == 0) {
    const CStr note = CStr::CStrFromId(5422);
    if (note != m_sampleNote) {
      report.AddError(note);
      m_sampleNote = note;
    }
    return;
  }
  const GAD* set = list.GetAt(i);
  CGasAdsSample* sample = set ? set->GetSample() : nullptr;
  // Overlays are told apart by this shortened path; without a sample the note has no path.
  const CStr note =
      CStr::CStrFromId(5416).Concat(sample ? sample->GetFileName().GetCompactPath(kCompactNameLength) : CStr());
  for (const CStr& remembered : m_overlayNotes)
    if (remembered == note) return;
  report.AddErrorFromId(5417);
  report.AddError(note);
  // The note takes the first empty place. With all 25 taken it is still reported, but not
  // remembered.
  for (CStr& remembered : m_overlayNotes)
    if (remembered.IsEmpty()) {
      remembered = note;
      break;
    }
}

void CRunNotes::AddSuccessNote(CReport& report) {
  const CStr note = CStr::CStrFromId(5420);
  if (note == m_successNote) return;
  report.AddError(note);
  m_successNote = note;
}
