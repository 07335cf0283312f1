// CAnalysisSamplesData: the sample files one operation uses, one entry per analysis port: the file on
// each port, its loaded sample, the per-port selection and run state, and a private method file from
// which new samples are made. A persistent record (version 1) that its owner stores with its state.
//
// Every per-port operation refuses a port not below the port count, and in single-port mode every port
// but the selected one: it does nothing and answers false, 0, null or the empty path.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

class CContainer;
class CSampleDocument;

class CAnalysisSamplesData : public CDataContainer {
 public:
  // Message and text ids.
  static constexpr uint32_t kMsgFolderMissing = 2646;
  static constexpr uint32_t kMsgApplicationFile = 1773;
  static constexpr uint32_t kMsgNotWritable = 2647;
  static constexpr uint32_t kMsgStatusRefused = 1518;
  static constexpr uint32_t kMsgFileOnOtherPort = 2604;
  static constexpr uint32_t kMsgTooManyFiles = 2605;
  static constexpr uint32_t kMsgNotASample = 1397;
  static constexpr uint32_t kMsgStoredFileMissing = 3147;
  static constexpr uint32_t kBrowseTitleId = 1626;
  static constexpr int kShownPathChars = 54;

  // Sizes every per-port array and applies the defaults.
  CAnalysisSamplesData(uint16_t documentType, uint32_t portCount, uint32_t usedStatusMask, uint32_t acceptedStatusMask);
  CAnalysisSamplesData(const CAnalysisSamplesData&) = delete;
  CAnalysisSamplesData& operator=(const CAnalysisSamplesData&) = delete;
  // Releases every sample and deletes the method file and its private folder.
  ~CAnalysisSamplesData() override;

  // --- record ---
  // Releases the samples, empties the per-port state and names a new method file in a new private
  // temporary folder (the earlier one and its file are removed).
  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  // --- overridable operations ---
  virtual void OnHook() {}
  // Asks every open window of a port's file to close; false as soon as one refuses.
  virtual bool CanCloseSampleWindows();
  virtual void LoadSample(uint32_t port, const CFileSpec& file, int openMode, bool mustExist, uint16_t documentType);
  // Places the files the user chooses on consecutive ports from the port; true when some were chosen.
  virtual bool BrowseSampleFiles(uint32_t port, bool allowSeveral);
  // No other port holds the same file (message 2604 when one does).
  virtual bool IsFileFreeForPort(uint32_t port, const CFileSpec& file);
  virtual bool ApplyMethodToPort(uint32_t port);

  // --- ports ---
  bool IsValidPort(uint32_t port) const;
  // True when the port got a sample from the file.
  bool AssignSampleFile(uint32_t port, const CFileSpec& file);
  void SetPortSample(uint32_t port, std::shared_ptr<CSampleDocument> sample);
  void ReleaseSample(uint32_t port);
  // 0 when no port held a sample, else 1.
  int ReleaseAllSamples();
  // Loads every port's file; answers the count of loaded samples (NewSamplesOnly is the flag).
  uint32_t ReloadAllSamples(int openMode);
  void LoadPortSample(uint32_t port, int openMode, bool mustExist, uint16_t documentType);
  void SaveAllSamples();
  // Sets the analyst of every loaded sample that is not complete and saves it.
  void SetAnalystInAllSamples(const CStr& analyst);
  CFileSpec GetSampleFile(uint32_t port) const;
  void ClearSampleFile(uint32_t port);
  std::weak_ptr<CSampleDocument> GetSample(uint32_t port) const;
  CSampleDocument* GetSamplePtr(uint32_t port) const;
  uint32_t CountLoadedSamples() const;
  CContainer* FindSampleWindow(uint32_t port) const;
  void OpenSampleWindow(uint32_t port);
  bool CanCloseFileWindow(const CFileSpec& file) const;

  bool IsPortSelected(uint32_t port) const;
  void SetPortSelected(uint32_t port, uint16_t value);
  // The port's selection value; a shared zero for a refused port.
  uint16_t& PortSelectedRef(uint32_t port);
  uint16_t GetPortRunState(uint32_t port) const;
  void SetPortRunState(uint32_t port, uint16_t value);
  bool AnyPortInState(uint16_t state) const;
  // False in secured mode, else whether a port is in state 1.
  bool AnyPortRunningUnsecured() const;
  // The port's excluded range of targets (start and length; both 0 for none).
  void GetExcludedRange(uint32_t port, uint32_t& start, uint32_t& length) const;
  void SetExcludedRange(uint32_t port, uint32_t start, uint32_t length);
  bool IsPortChanged(uint32_t port) const;
  void SetPortChanged(uint32_t port, bool changed);

  uint32_t GetPortCount() const { return m_portCount; }
  uint32_t GetSelectedPort() const { return m_selectedPort; }
  void SetSelectedPort(uint32_t port) { m_selectedPort = port; }
  bool IsSinglePortMode() const { return m_singlePortMode; }
  uint16_t GetNewSamplesOnly() const { return m_newSamplesOnly; }
  void SetNewSamplesOnly(uint16_t value) { m_newSamplesOnly = value; }
  uint16_t GetDocumentType() const { return m_documentType; }
  uint32_t GetUsedStatusMask() const { return m_statusMaskUsed; }
  uint32_t GetAcceptedStatusMask() const { return m_statusMaskAccepted; }
  const CFileSpec& GetMethodFile() const { return m_methodFile; }
  const CStr& GetProductName() const { return m_productName; }
  void SetProductName(const CStr& name) { m_productName = name; }
  std::set<CStr>& GetInitialSelection() { return m_initialSelection; }

  // The status of a file from attribute 3 of the file manager's cache (C notation; empty counts as 8).
  static uint32_t ReadFileStatus(const CFileSpec& file);

 private:
  void RemoveMethodFolder();
  // Drops the reference; a window that still shows the sample takes it over.
  static std::shared_ptr<CSampleDocument> Share(CSampleDocument* sample);

  uint32_t m_statusMaskUsed;
  uint32_t m_statusMaskAccepted;
  uint32_t m_portCount;
  std::vector<CFileSpec> m_sampleFiles;
  std::vector<std::shared_ptr<CSampleDocument>> m_samples;
  std::vector<uint16_t> m_portSelected;
  std::vector<uint16_t> m_portRunState;
  std::vector<bool> m_portChanged;
  std::vector<uint32_t> m_portExtraA;  // excluded range: start
  std::vector<uint32_t> m_portExtraB;  // excluded range: length
  uint16_t m_newSamplesOnly = 0;
  CStr m_productName;
  std::set<CStr> m_initialSelection;
  uint16_t m_documentType;
  bool m_singlePortMode;
  uint32_t m_selectedPort = 0;
  CFileSpec m_methodFile;
  std::string m_methodFolder;  // the private folder of the method file
};
