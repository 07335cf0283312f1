// The identification control of a sample, method or default sample (subset 250): the counter and the
// templates from which the identification and the file name of the next new sample are made, and the
// folder for new sample files.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "persistence/subsets/CoordSubset.h"

class NewSampleIDControl : public CCoordSubset {
 public:
  static constexpr uint16_t kSubsetType = 250;
  // Counters and templates past these are refused where they are typed or made.
  static constexpr int kMaxDigitPositions = 9;

  // Bound to the sample: reads the stored record, else the defaults.
  explicit NewSampleIDControl(CCoordSubset* sample);
  // Unbound, with the defaults.
  NewSampleIDControl();
  // Unbound, with the other control's counter, templates, flags and folder.
  explicit NewSampleIDControl(const NewSampleIDControl& other);
  NewSampleIDControl& operator=(const NewSampleIDControl&) = delete;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  uint8_t GetVersion() const override { return 4; }
  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  // Reads another file's control, keeping the own counter.
  bool LoadFromFile(const CFileSpec& path, int hubMode) override;

  uint32_t GetCounter() const { return m_counter; }
  void SetCounter(uint32_t counter) { m_counter = counter; }
  const CStr& GetIdTemplate() const { return m_idTemplate; }
  void SetIdTemplate(const NewSampleIDControl& other) { m_idTemplate = other.m_idTemplate; }
  void SetIdTemplateText(const CStr& text) { m_idTemplate = text; }
  const CStr& GetFileNameTemplate() const { return m_fileNameTemplate; }
  void SetFileNameTemplate(const CStr& text) { m_fileNameTemplate = text; }
  bool IsOwnNumbering() const { return m_ownNumbering != 0; }
  void SetOwnNumbering(bool on) { m_ownNumbering = on ? 1 : 0; }
  bool IsUseOwnDirectory() const { return m_useOwnDirectory != 0; }
  void SetUseOwnDirectory(bool on) { m_useOwnDirectory = on ? 1 : 0; }
  const CStr& GetDirectory() const { return m_directory; }
  void SetDirectory(const CStr& folder) { m_directory = folder; }
  CStr& GetCurrentIdText() { return m_currentIdText; }
  // The members that editors' fields bind to.
  CStr* FileNameTemplateMember() { return &m_fileNameTemplate; }
  uint16_t* OwnNumberingMember() { return &m_ownNumbering; }
  uint16_t* UseOwnDirectoryMember() { return &m_useOwnDirectory; }
  CStr* DirectoryMember() { return &m_directory; }
  // Copies templates, flags and folder of the other control (not the counter).
  void CopySettingsFrom(const NewSampleIDControl& other);

  // The identification: the counter's digits put at the template's "~" from the right.
  CStr MakeSampleId() const;
  // The next counter; past the template's digit positions it wraps to 0 with message 1812.
  uint32_t IncrementCounter();
  // The template (the file-name template when empty) with every "$" made the identification; a
  // template without "$" gets " $" appended. Path separators and control characters become "_".
  CStr MakeFileName(const CStr& text = CStr()) const;
  // The folder for new sample files (message 3084 when the own folder is missing).
  CStr GetTargetDirectory() const;
  uint32_t SetCounterForFile(const CFileSpec& file, uint32_t number);
  bool HasCounterForFile(const CFileSpec& file) const;
  void ResetDirectory();

  // The folder of the sample-file directory record.
  static CStr GetSampleFolder();

 private:
  uint32_t m_counter = 0;
  CStr m_idTemplate;
  CStr m_fileNameTemplate;
  uint16_t m_ownNumbering = 0;
  uint16_t m_useOwnDirectory = 0;
  CStr m_directory;
  CStr m_currentIdText;
  std::map<std::u16string, uint32_t> m_fileCounters;  // by full path
};

// Reading typed identifications: the digits of the text as the counter, the text with its digits made
// "~" as the template. False when the text has fewer than three digits, more than nine, or a counter
// beyond 32 bits.
bool ParseSampleIdText(const CStr& text, uint32_t& counter, CStr& idTemplate);
