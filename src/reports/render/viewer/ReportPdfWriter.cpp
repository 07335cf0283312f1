#include "reports/render/viewer/ReportPdfWriter.h"

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/os/File.h"
#include "platform/picture/PainterDeviceContext.h"
#include "reports/render/viewer/ReportModelView.h"

CReportPdfWriter::CReportPdfWriter(const CFileSpec& file)
    : m_file(file), m_tempPath(file.GetFullPath().ToUtf8() + ".partial") {}

CReportPdfWriter::~CReportPdfWriter() {
  m_dc.reset();
  if (!m_saved) platform::File::Remove(m_tempPath);
}

platform::win::DeviceContext* CReportPdfWriter::GetCanvasDC() {
  if (m_started) return m_dc.get();
  m_started = true;
  m_dc = platform::win::PainterDeviceContext::OverPdf({m_tempPath, kCanvasDpi});
  if (m_dc && !m_dc->StartDoc(m_file.GetName().View())) m_dc.reset();
  return m_dc.get();
}

bool CReportPdfWriter::Save() {
  if (!m_dc) return false;
  const bool ended = m_dc->EndDoc();
  m_dc.reset();
  if (!ended) return false;
  m_error = platform::File::Rename(m_tempPath, m_file.GetFullPath().ToUtf8());
  m_saved = m_error == 0;
  return m_saved;
}

void CReportPdfWriter::ReportFailure() const {
  ShowMessageBox(FormatId(CReportModelView::kMsgWriteFailed, m_file.GetFullPath(),
                          m_error != 0 ? WindowsErrorText(m_error) : CStr(u"PDF")),
                 nullptr, kSeverityNormal);
}
