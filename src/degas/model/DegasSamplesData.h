// What the host keeps of a degas unit's ports: CPortState is one port's operation (the sample or
// degas-conditions file degassed there, its title, its end state, the sample held open meanwhile);
// NKTR::CDegasSamplesData holds the six port states and the conditions last started on each port in the
// unit's state file, so that a restart finds running degas operations again; NKTR::CQuickStartData holds
// the six conditions the unit's front panel starts with, in the unit's configuration file.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "degas/KTRLayouts.h"
#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "instrument/units/service/ScrLogMonitor.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/subsets/CoordSubset.h"

class CDegasCond;
class CSampleBase;

// The sample of a port, opened from the file when its extension is ".SMP" and it is a sample document.
std::shared_ptr<CSampleBase> OpenPortSample(const CFileSpec& file, int openMode);

class CPortState : public CDataContainer {
 public:
  static constexpr int kOpenMode = 4;
  static constexpr uint32_t kTextStartedLogFinished = 8534;  // code 1
  static constexpr uint32_t kTextStartedLogEnded = 8535;     // code 2

  CPortState() = default;
  // An empty title becomes the file's full path; a sample file is opened and held.
  CPortState(const CFileSpec& file, const CStr& title);
  ~CPortState() override;

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  bool IsFree() const { return m_file.IsEmpty(); }
  const CFileSpec& GetFile() const { return m_file; }
  const CStr& GetTitle() const { return m_title; }
  int32_t GetEndState() const { return m_endState; }
  const std::shared_ptr<CSampleBase>& GetSample() const { return m_sample; }
  // The sample's log as the operation status source registers it (none without a sample).
  std::weak_ptr<CScrPortLog> GetSampleLog() const { return m_log; }

  // A held sample: status 32, a log entry of the text, saved.
  void MarkDegasStarted(const CStr& logText);
  // The end state of the code; a held sample of status 32: status 64, its log entry, saved.
  void FinishDegas(bool endedWithCode2);

 private:
  void Open();

  int32_t m_endState = 0;
  CFileSpec m_file;
  CStr m_title;
  std::shared_ptr<CSampleBase> m_sample;
  std::shared_ptr<CScrPortLog> m_log;
};

namespace NKTR {

constexpr uint16_t kPortsSubsetType = 1385;
constexpr uint16_t kFirstPortCondType = 1386;  // to 1391

// Six degas conditions stored as subsets 1386 to 1391 of the subset's file.
class CPortConditionsSubset : public CCoordSubset {
 public:
  CPortConditionsSubset(const CFileSpec& file, int hubMode);
  ~CPortConditionsSubset() override;

  uint16_t GetSubsetType() const override { return kPortsSubsetType; }
  bool ReadFromFile(CSubsetFile* file) override;
  bool WriteToFile(CSubsetFile* file) override;

  // The conditions of the port (0 to 5); none for another index.
  CDegasCond* GetConditions(int port) const;
  // Saved into its own file; false when it could not be.
  bool Save();
  // Whether this record and each of its conditions came from the file.
  bool IsComplete() const;
  // Whether the port's conditions, or this subset's own record, are stored in the file but could not be read.
  bool IsPortDamaged(int port) const;

  static constexpr uint32_t kTextPortConditions = 8552;

 protected:
  // Binds the conditions (after the subset's own record is read), then writes the whole back once, unless a
  // record stored in the file could not be read: then the file is damaged and never written.
  void BindConditions();

 private:
  std::array<std::unique_ptr<CDegasCond>, kKTRPortCount> m_conditions;
};

class CDegasSamplesData : public CPortConditionsSubset {
 public:
  static constexpr uint32_t kTextReleased = 8529;
  static constexpr uint32_t kTextReleasedIdle = 8530;
  static constexpr uint32_t kTextReleasedEnded = 8531;
  static constexpr uint32_t kTextRampClamped = 8622;

  explicit CDegasSamplesData(const CFileSpec& stateFile);
  ~CDegasSamplesData() override;

  uint8_t GetVersion() const override { return 2; }
  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  const CPortState& GetPortState(int port) const { return *m_ports[static_cast<size_t>(port)]; }
  std::shared_ptr<CSampleBase> GetPortSample(int port) const;
  // The conditions copied to the port's own, the new port state (its sample marked started), the port's
  // program filled; the data saved. Clamped ramp rates are told in one notice.
  void AssignPort(int port, const CStr& title, const CDegasCond& conditions, const CStr& logText,
                  SKTRPortProgram& program);
  // Code 1 or 2: the port state's end, saved.
  void FinishPort(int port, bool endedWithCode2);
  // Code 0: a port in use is told as released (8529), then freed; saved.
  void ReleasePort(int port, const CStr& unitName);

  // The program of one port from the conditions; texts of clamped ramp rates are added to the notes.
  static void FillProgram(const CDegasCond& conditions, SKTRPortProgram& program, std::vector<CStr>& notes);

 private:
  std::array<std::unique_ptr<CPortState>, kKTRPortCount> m_ports;
};

class CQuickStartData : public CPortConditionsSubset {
 public:
  explicit CQuickStartData(const CFileSpec& configFile);
  ~CQuickStartData() override;

  void SetDefaults() override {}
};

}  // namespace NKTR
