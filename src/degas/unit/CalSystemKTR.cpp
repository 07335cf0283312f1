/*
 * Keeps the host's calibration record and the instrument's in agreement and reports calibration
 * events to the user and the log. After Attach, a changed unit word makes the system ask the front
 * end for its record, and the answer comes back through OnCalibration to HandleCalibration. There
 * the record is merged, sent back if needed and saved, and an operation noted with SetPending is
 * reported last. Saving to and loading from other files work on the same record, so both take care
 * to restore its file binding or contents.
 */
#include "degas/unit/CalSystemKTR.h"

#include "degas/calib/CalDataQ41.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/model/InstLog.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/files/HVIHub.h"
#include "platform/os/Clock.h"

CCalSystemKTR::CCalSystemKTR(std::shared_ptr<CInstConfigQ41> config, std::shared_ptr<CInstLog> log)
    : m_config(std::move(config)), m_log(std::move(log)) {
  // Uses the member, as the config parameter has already been moved from.
  m_record = std::make_unique<CCalDataQ41>(m_config->GetCalibrationFile(), m_config);
}

CCalSystemKTR::~CCalSystemKTR() {
  // The order matters: the event sink goes first so that no unit word arrives during teardown, and
  // the front end must drop its pointer to this object while m_instrument still gives access to
  // it.
  COperKTRSnk::Detach();
  if (CComKTROpFE* fe = FrontEnd()) fe->Detach(this);
  m_record.reset();
  m_instrument.reset();
}

// Null as long as no instrument is attached, so callers test the result.
CComKTROpFE* CCalSystemKTR::FrontEnd() const { return m_instrument ? m_instrument->GetOperationFE() : nullptr; }

void CCalSystemKTR::Attach(std::shared_ptr<CInstrumentKTR> instrument) {
  m_instrument = std::move(instrument);
  // Validity is set from the stored record before the warning is considered, so the warning does
  // not wait for the unit's answer.
  m_config->SetCalibrationValid(m_record->IsComplete());
  m_config->WarnIfUncalibrated(m_log.get(), m_config->IsCalibratedOrDemo());
  // The sink's first refresh tells the current unit word: only a later change asks for the record.
  m_firstWord = true;
  if (m_instrument && m_instrument->GetOperationSource()) COperKTRSnk::Attach(m_instrument->GetOperationSource());
  m_firstWord = false;
}

void CCalSystemKTR::OnUnitWord(int32_t) {
  if (!m_firstWord) RequestCalibration();
}

void CCalSystemKTR::RequestCalibration() {
  if (CComKTROpFE* fe = FrontEnd()) fe->GetCalibration(kCheckSelector, this);
}

void CCalSystemKTR::OnCalibration(const SKTRCalRecord& record) { HandleCalibration(record, FrontEnd()); }

void CCalSystemKTR::HandleCalibration(const SKTRCalRecord& record, CComKTROpFE* frontEnd) {
  const int32_t selector = record.selector;
  const CCalDataQ41::SMerge merge = m_record->Merge(record, selector == kReplaceSelector);
  // The merged record goes back when the host's data was newer, or when the unit's was newer and
  // the merge reports it as stamped. Otherwise nothing is sent.
  if (frontEnd && (merge.hostNewer || (merge.unitNewer && merge.stamped))) {
    SKTRCalRecord back = m_record->GetRecord();
    // The merged record replaces the one received, so the selector of the request is put back in
    // before sending.
    back.selector = selector;
    back.reserved = 0;
    frontEnd->SetCalibration(back, this);
  }
  m_record->Save();
  m_config->SetCalibrationValid(m_record->IsComplete());
  // The messages about a newer side appear only for the startup exchange of a real unit; later
  // exchanges merge silently.
  if (selector == kStartupSelector && !m_config->IsDemo()) {
    if (merge.hostNewer) PopupMessage(FormatId(kTextHostNewer, m_config->GetTitle()), kSeverityNormal);
    if (merge.unitNewer) PopupMessage(FormatId(kTextUnitNewer, m_config->GetTitle()), kSeverityNormal);
  }
  ReportPending();
}

// There is one slot only: a second call before the next calibration record replaces the first
// operation.
void CCalSystemKTR::SetPending(EPending kind, double value) {
  m_pending = kind;
  m_pendingValue = value;
}

void CCalSystemKTR::ReportPending() {
  const EPending kind = m_pending;
  // Cleared before reporting, so the operation is announced once and the next record finds nothing
  // pending.
  m_pending = kNone;
  const CDateTime now;
  const CStr title = m_config->GetTitle();
  if (kind == kPressureScale) {
    const DCalPressure1000Scale pressure(m_pendingValue);
    const CStr value = pressure.FormatValue();
    const CStr unit = pressure.GetUnitLabel();
    if (m_log) m_log->LogCalibrationEvent(now, FormatId(kTextScaleLog, value, unit), true);
    PopupMessage(FormatId(kTextScaleMessage, value, unit, title), kSeverityNormal);
  } else if (kind == kPressureReset) {
    if (m_log) m_log->LogCalibrationEvent(now, CStr::CStrFromId(kTextResetLog), true);
    PopupMessage(FormatId(kTextResetMessage, title), kSeverityNormal);
  } else if (kind == kVacuumLevel) {
    const DKTRCalVacuum level(m_pendingValue);
    const CStr value = level.FormatValue();
    const CStr unit = level.GetUnitLabel();
    if (m_log) m_log->LogCalibrationEvent(now, FormatId(kTextVacuumLog, value, unit), true);
    PopupMessage(FormatId(kTextVacuumMessage, value, unit, title), kSeverityNormal);
  }
}

bool CCalSystemKTR::SaveCalibrationAs(const CFileSpec& file) {
  // File and state are noted before SaveAsFile, which can bind the record to the target, and are
  // set again below on success and failure alike. Without that, the next Save in HandleCalibration
  // could go to the exported file.
  const CFileSpec own = m_record->GetFileName();
  const int state = m_record->GetHubState();
  const CStr path = file.GetCompactPath(kPathLength);
  const bool saved = m_record->SaveAsFile(file);
  if (saved) {
    PopupMessage(FormatId(kTextSaved, path, m_config->GetTitle()), kSeverityNormal);
  } else {
    ShowMessageBox(FormatId(kTextCannotWrite, path), nullptr, kSeverityNormal);
  }
  m_record->BindToFile(own, state);
  return saved;
}

bool CCalSystemKTR::LoadCalibrationFrom(const CFileSpec& file) {
  // Holds the record's state from before the load; both failure paths restore it, so a failed load
  // leaves the old calibration in place.
  CDataContainerSnapshot snapshot(*m_record);
  const CStr path = file.GetCompactPath(kPathLength);
  if (!file.FileExists() || !m_record->ReadFromOtherFile(file, kHVIReading)) {
    snapshot.Restore();
    ShowMessageBox(FormatId(kTextCannotRead, path), nullptr, kSeverityNormal);
    return false;
  }
  // The loaded data is written to the unit's own calibration file, so the chosen file serves only
  // as a source and later saves do not touch it.
  if (!m_record->SaveAsFile(m_config->GetCalibrationFile())) {
    snapshot.Restore();
    ShowMessageBox(FormatId(kTextCannotWrite, path), nullptr, kSeverityNormal);
    return false;
  }
  const CStr text = FormatId(kTextLoaded, path, m_config->GetTitle());
  if (m_log) m_log->LogCalibrationEvent(CDateTime(), text, true);
  // Without a front end the load still succeeds, and only the transfer to the unit is left out.
  if (CComKTROpFE* fe = FrontEnd()) {
    SKTRCalRecord record = m_record->GetRecord();
    record.selector = kCheckSelector;
    record.reserved = 0;
    fe->SetCalibration(record, this);
  }
  PopupMessage(text, kSeverityNormal);
  return true;
}

void CCalSystemKTR::WriteCalibrationReport(CStr& out) const {
  // The four writers fill the same string in turn, so their order is the order of the report.
  m_record->WriteVacuumGauge(out);
  m_record->WritePressureOffset(out);
  m_record->WritePressureScale(out);
  m_record->WriteServoValve(out);
}
