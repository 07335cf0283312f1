/*
 * Opens the PDF canvas on the first request, hands out the same one afterwards and closes it in
 * Save. Opening is tried once, so GetCanvasDC returns null after a failed start and also after
 * Save. ReportFailure words the error kept from the device.
 */
#include "reports/render/viewer/ReportPdfWriter.h"

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/picture/PainterDeviceContext.h"
#include "reports/render/viewer/ReportModelView.h"

CReportPdfWriter::CReportPdfWriter(const CFileSpec& file) : m_file(file) {}

CReportPdfWriter::~CReportPdfWriter() = default;

// The device holds the error state, so callers run this before they reset m_dc.
void CReportPdfWriter::KeepFailure() {
  if (!m_dc) return;
  m_error = m_dc->LastErrorCode();
  m_reason = m_dc->LastError();
}

platform::win::DeviceContext* CReportPdfWriter::GetCanvasDC() {
  if (m_started) return m_dc.get();
  m_started = true;
  m_dc = platform::win::PainterDeviceContext::OverPdf({m_file.GetFullPath().ToUtf8(), kCanvasDpi});
  if (m_dc && !m_dc->StartDoc(m_file.GetName().View())) {
    KeepFailure();
    m_dc.reset();
  }
  return m_dc.get();
}

bool CReportPdfWriter::Save() {
  if (!m_dc) return false;
  m_saved = m_dc->EndDoc();
  if (!m_saved) KeepFailure();
  m_dc.reset();
  return m_saved;
}

void CReportPdfWriter::ReportFailure() const {
  CStr reason = m_error != 0 ? WindowsErrorText(m_error) : CStr(m_reason);
  // Nothing was kept when OverPdf gave no device, so a fixed word stands in for the reason.
  if (reason.IsEmpty()) reason = CStr(u"PDF");
  ShowMessageBox(FormatId(CReportModelView::kMsgWriteFailed, m_file.GetFullPath(), reason), nullptr, kSeverityNormal);
}
