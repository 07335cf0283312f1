// The report destination: where a report run goes (preview, printer in a number of copies, or an export
// file of a type in a folder), with the switches and the choice of the editors that embed it. The file
// selector, the sample documents and the report framework pass it on by value.
#pragma once

#include <cstdint>

#include "foundation/files/FileSpec.h"
#include "persistence/containers/DataContainer.h"

enum EReportDestinationEnum : int16_t { kDestPreview = 0, kDestPrinter = 1, kDestFile = 2 };
enum EExportFileType : uint16_t { kExportXls = 1, kExportXml = 2, kExportPdf = 3, kExportTxt = 4, kExportEcd = 6 };

class CReportDest : public CDataContainer {
 public:
  // An empty file spec, then the defaults (with the profile's kind and file type).
  CReportDest();
  CReportDest(const CReportDest& other) : CDataContainer(other) { Assign(other); }
  CReportDest& operator=(const CReportDest& other) {
    Assign(other);
    return *this;
  }
  ~CReportDest() override = default;

  void SetDefaults() override;
  uint8_t GetVersion() const override { return 6; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  // Copies both switches, kind, copies, file type, choice and the file spec.
  void Assign(const CReportDest& other);
  void SetFileSpec(const CFileSpec& spec) { m_fileSpec = spec; }
  void SetFileSpec(const CStr& path) { m_fileSpec.SetPath(path); }
  const CFileSpec& GetFileSpec() const { return m_fileSpec; }
  CFileSpec& GetFileSpec() { return m_fileSpec; }

  int16_t GetKind() const { return m_kind; }
  void SetKind(int16_t kind) { m_kind = kind; }
  uint16_t GetFileType() const { return m_fileType; }
  void SetFileType(uint16_t type) { m_fileType = type; }
  int16_t GetCopies() const { return m_copies; }
  void SetCopies(int16_t copies) { m_copies = copies; }
  int16_t GetOutputSwitch() const { return m_outputSwitch; }
  void SetOutputSwitch(int16_t on) { m_outputSwitch = on; }
  int16_t GetExportSwitch() const { return m_exportSwitch; }
  void SetExportSwitch(int16_t on) { m_exportSwitch = on; }
  int16_t GetChoice() const { return m_choice; }
  void SetChoice(int16_t choice) { m_choice = choice; }

  // The members the editor fields bind to.
  int16_t* KindData() { return &m_kind; }
  int16_t* CopiesData() { return &m_copies; }
  uint16_t* FileTypeData() { return &m_fileType; }
  int16_t* OutputSwitchData() { return &m_outputSwitch; }
  int16_t* ExportSwitchData() { return &m_exportSwitch; }
  int16_t* ChoiceData() { return &m_choice; }

  // Writes the kind and file type to the profile keys whose stored values differ from them.
  static void RememberInProfile(int16_t kind, uint16_t fileType);

  // "*.XLS", "*.XML", "*.PDF", "*.TXT"; empty for any other type.
  static CStr FilePatternOf(uint16_t fileType);
  // The extension that a destination of the type writes ("*.ECD" included).
  static CStr ExtensionOf(uint16_t fileType);

 private:
  int16_t m_outputSwitch = 0;
  int16_t m_kind = kDestPreview;
  int16_t m_copies = 1;
  CFileSpec m_fileSpec;
  int16_t m_exportSwitch = 0;
  uint16_t m_fileType = kExportPdf;
  int16_t m_choice = 0;
};

// The preview destination: the report is shown on screen.
class CPreviewDest : public CReportDest {
 public:
  enum : int16_t { kPreviewKind = kDestPreview };
  CPreviewDest() { SetKind(kPreviewKind); }
  void SetDefaults() override {
    CReportDest::SetDefaults();
    SetKind(kPreviewKind);
  }
};

// The profile keys of the destination: section "private" of the settings file the defaults name.
constexpr const char16_t* kReportDestinationKey = u"ReportDestination";
constexpr const char16_t* kReportFileTypeKey = u"ReportFileType";
