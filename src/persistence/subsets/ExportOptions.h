// The export options: which parts of a document an export or an options report lists. Kept in the
// installation profile as one packed integer; handed by reference to every document's report export.
#pragma once

#include <cstdint>

class CReportDest;

class CExportOptions {
 public:
  CExportOptions() = default;
  CExportOptions(const CExportOptions&) = default;
  CExportOptions& operator=(const CExportOptions&) = default;
  virtual ~CExportOptions() = default;

  // Headings, set-up parts and pressure table on, the others off.
  void SetExportDefaults() {
    Unpack(0);
    m_headings = m_setupParts = m_pressureTable = 1;
  }
  // headings | log << 1 | set-up << 2 | data one << 3 | data two << 4 | pressure table << 5 | extra << 16.
  uint32_t Pack() const {
    return uint32_t(m_headings != 0) | uint32_t(m_sampleLog != 0) << 1 | uint32_t(m_setupParts != 0) << 2 |
           uint32_t(m_dataOne != 0) << 3 | uint32_t(m_dataTwo != 0) << 4 | uint32_t(m_pressureTable != 0) << 5 |
           uint32_t(m_extra) << 16;
  }
  void Unpack(uint32_t value) {
    m_headings = value & 1;
    m_sampleLog = (value >> 1) & 1;
    m_setupParts = (value >> 2) & 1;
    m_dataOne = (value >> 3) & 1;
    m_dataTwo = (value >> 4) & 1;
    m_pressureTable = (value >> 5) & 1;
    m_extra = static_cast<uint16_t>(value >> 16);
  }
  // The profile keys of section "private" of the settings file: "ExportFlags" alone, or with the
  // destination's "ExportDest", "ExportDirectory", "ExportType" and "ExportCopies". Values out of range
  // are ignored; without a settings file nothing is read or written.
  virtual void Load(CReportDest& destination);
  virtual void Save(const CReportDest& destination);
  virtual void LoadFlags();
  virtual void SaveFlags();
  virtual void ResetExtra() { m_extra = 0; }

  // The export destination kind remembered while the program runs (0 preview until set).
  static int16_t GetRememberedExportKind();
  static void SetRememberedExportKind(int16_t kind);

  bool ShowsHeadings() const { return m_headings != 0; }
  bool ShowsSampleLog() const { return m_sampleLog != 0; }
  bool ShowsSetupParts() const { return m_setupParts != 0; }
  // Either data switch exports the collected data.
  bool ShowsCollectedData() const { return m_dataOne != 0 || m_dataTwo != 0; }
  bool ShowsMeasuredTable() const { return m_dataTwo != 0; }
  bool ShowsPressureTable() const { return m_pressureTable != 0; }
  uint16_t GetExtra() const { return m_extra; }

  uint8_t m_headings = 0;
  uint8_t m_sampleLog = 0;
  uint8_t m_setupParts = 0;
  uint8_t m_dataOne = 0;
  uint8_t m_dataTwo = 0;
  uint8_t m_pressureTable = 0;
  uint16_t m_extra = 0;
};
