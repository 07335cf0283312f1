// The PDF document of the PDF export: A4 pages drawn through a device context at the screen resolution
// (96 pixels per inch, a canvas of 793 by 1123 pixels); the target is replaced only by a whole document.
#pragma once

#include <memory>
#include <string>

#include "foundation/files/FileSpec.h"
#include "platform/picture/PainterDeviceContext.h"

class CReportPdfWriter {
 public:
  static constexpr int kCanvasDpi = 96;
  static constexpr int kCanvasWidth = 793;
  static constexpr int kCanvasHeight = 1123;

  explicit CReportPdfWriter(const CFileSpec& file);
  // A document that was not saved leaves the target as it was.
  ~CReportPdfWriter();
  CReportPdfWriter(const CReportPdfWriter&) = delete;
  CReportPdfWriter& operator=(const CReportPdfWriter&) = delete;

  // The canvas of the document (each StartPage begins a sheet); none when the file cannot be started.
  platform::win::DeviceContext* GetCanvasDC();
  // Finishes the document and puts it in place of the target; false on failure.
  bool Save();
  // Tells the user that the file was not written, with the path and the reason.
  void ReportFailure() const;
  static bool IsLibraryPresent() { return true; }

 private:
  void KeepFailure();

  CFileSpec m_file;
  std::unique_ptr<platform::win::PainterDeviceContext> m_dc;
  bool m_started = false;
  bool m_saved = false;
  int m_error = 0;          // errno of a file failure
  std::u16string m_reason;  // the device's text of any other failure
};
