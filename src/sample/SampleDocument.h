// What every sample document shares: the sample status kept in file attribute 3, the log, the
// identification control, the stamping of the file attributes, and the hub answers about the sample.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "sample/BaseEvtNotify.h"
#include "sample/SampleBase.h"

class CSampleInformationBase;
class CSampleLog;
class NewSampleIDControl;

// One entry of a sample's log as the containers read it.
struct SSampleLogEntry {
  int64_t time = 0;  // seconds since 1970
  CStr text;
};

// Sample status bits (file attribute 3).
enum ESampleStatus : uint16_t {
  kSampleComplete = 1,
  kSampleAnalysing = 2,
  kSampleDataEntered = 4,
  kSampleNoData = 8,
  kSampleDegasRunning = 32,
  kSampleDegassed = 64,
};

class CSampleDocument : public CSampleBase {
 public:
  // Load status: low four bits 4 usable, below 3 unusable; high bits choose the load message.
  static constexpr uint16_t kLoadUsable = 4;
  static constexpr uint16_t kLoadRefusedByHub = 50;
  static constexpr uint16_t kLoadReadFailed = 0x20;   // message 2060
  static constexpr uint16_t kLoadPartMissing = 0x30;  // message 2064

  // Opens or shares the file in the hub mode; the identification control is bound to the sample.
  CSampleDocument(const CFileSpec& path, int hubMode, bool flag);
  ~CSampleDocument() override;

  bool CanShowReport() const override;
  // The log takes the entry; in secured mode the application log also gets "path: text".
  bool AddLogEntry(int64_t time, const CStr& text) override;
  std::vector<SSampleLogEntry> GetLogEntries() const;

  // Data container: version 1, no members of its own.
  void SetDefaults() override;
  void OnBind(CSubsetFile* file) override;
  bool WriteToFile(CSubsetFile* file) override;
  bool SaveAsFile(const CFileSpec& path) override;
  void ReportLoadError() override;
  CStr GetDescription() const override;
  void SetDescription(const CStr& text) override;

  // Hub answers.
  EHVIResponse AskStatus(const SHVIIdentity& id, uint16_t& status) override;
  EHVIResponse AskJoin(const SHVIIdentity& id, int state) override;
  EHVIResponse AskOnSampleChange(const SHVIIdentity& id, uint16_t status) override;

  virtual uint16_t GetStatus() const { return m_status; }
  virtual void SetStatus(uint16_t status);
  virtual CSampleInformationBase* GetSampleInfo() { return nullptr; }
  virtual const CSampleInformationBase* GetSampleInfo() const { return nullptr; }
  // Writes the collected data alone (the save of hub state 4).
  virtual bool WriteCollectedData(CSubsetFile* file);

  // The marked shown-in-window byte (the container frame sets it when it lays out the editors).
  void SetShownInWindow(bool shown) { m_shownInWindow = shown; }
  bool IsShownInWindow() const { return m_shownInWindow; }

  uint16_t GetSavedStatus() const { return m_savedStatus; }
  uint16_t GetLoadStatus() const { return m_loadStatus; }
  void SetLoadStatus(uint16_t status) { m_loadStatus = status; }
  bool IsUnusable() const { return (m_loadStatus & 0x0F) < 3; }
  bool RefusesSaving() const override { return IsUnusable() || CSampleBase::RefusesSaving(); }
  // Marks the sample unusable with the load message of the high bits; the first part named is the one the
  // message names.
  void MarkUnusable(uint16_t messageBits, const CStr& part = CStr()) {
    if (!IsUnusable() || m_unusablePart.IsEmpty()) m_unusablePart = part;
    m_loadStatus = static_cast<uint16_t>(messageBits & 0xF0);
  }
  const CStr& GetUnusablePart() const { return m_unusablePart; }

  // A new log owned by the sample; whether it is loaded.
  bool CreateSampleLog();
  std::shared_ptr<CSampleLog> GetSampleLog() const { return m_log; }
  NewSampleIDControl* GetIdControl() const { return m_idControl.get(); }

  // New samples: identification and file names.
  // Replaces the "$" of information lines 1 to 3 by the text, or by the made identification.
  void SetSampleId(const CStr& text = CStr());
  void SetInfoLine2(const CStr& text);
  void SetInfoLine3(const CStr& text);
  // Advancing saves the document in place; then the file name made from the template (the own
  // file-name template when empty).
  CStr NextSampleId(bool advance, const CStr& fileTemplate = CStr());
  // A free file name, set into file: names are made by the counter document's control from the
  // template document's file-name template, advancing past names that exist. Null documents stand
  // for the default sample. The answer is the counter document's counter.
  static uint32_t FindFreeSampleFileName(CFileSpec& file, CSampleDocument* counterDoc, CSampleDocument* templateDoc);
  static uint32_t SetFileSpecDefaultsForType(CFileSpec& spec, uint16_t type);
  // The method description becomes text 1833 and the counter follows the default document's file.
  void UseDefaultMethod();
  void CopyIdSettingsFrom(const NewSampleIDControl& other);
  void ResetIdDirectory();
  // Copies the parts of the file (a method or another sample) and sets up the identification.
  bool PrepareFromMethod(const CFileSpec& source, bool numbering);
  virtual bool CopyPartsFromFile(const CFileSpec& path, bool forced);
  // The control a new sample at the target takes from the source (a method or the default sample).
  virtual std::unique_ptr<NewSampleIDControl> MakeSampleIdControl(const CFileSpec& target, const CFileSpec& source);
  // The default document the file subsystem keeps for the type (300 for type 0), when it is a sample.
  static CSampleDocument* GetDefaultDocument(uint16_t type);

  // Appends message 3020 and CR LF to the error text unless attribute 8 names a known family.
  bool CheckFamily(CStr& errorText) const;
  bool HasModelAttribute(const CStr& text) const;
  // Stamps attributes 3 (when the hub state asks), 4, 1, 2 and 9 of the target file.
  void WriteHeader(CSubsetFile* file);
  // The status of attribute 3 of a file (8 when it holds no number or 0).
  static uint16_t ParseStatusText(const CStr& text);

 protected:
  // Writes the document's records; the base writes its own record (the documents add their parts).
  virtual bool WriteParts(CSubsetFile* file);
  // A new file opened for editing: the hub may refuse the sample (load status 50). Subclass
  // constructors call it once the subset type is known.
  void AskHubOnCreate();
  bool IsTopSubset() const { return GetOwner() == nullptr; }
  void StampOwnAttribute(uint16_t id, const CStr& text);

 private:
  uint16_t m_status = kSampleNoData;
  uint16_t m_savedStatus = 0;
  uint16_t m_loadStatus = kLoadUsable;
  CStr m_unusablePart;
  bool m_shownInWindow = false;
  bool m_askCreate = false;
  std::unique_ptr<NewSampleIDControl> m_idControl;
  std::shared_ptr<CSampleLog> m_log;
};

using CSampleWrittenNotify = CBaseEvtNotify<CSampleBase>;
