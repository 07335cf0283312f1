// The sample of a preparation-unit port: the link between the port and its sample file with the run's
// start time, and the six port samples of a unit kept in the unit file ("*.OX", subset 1022) so that a
// run survives a restart of the program.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/subsets/CoordSubset.h"

class CDegasCond;
class CSampleDocument;
class COndrixChain;

class COndrixSample : public CDataContainer {
 public:
  virtual bool AssignFile(const CFileSpec& file) = 0;
  virtual void CloseSample() = 0;
  virtual void GetFileSpec(CFileSpec& out) const = 0;
  virtual void SetSampleDescription(const CStr& text) = 0;
  virtual CStr GetSampleDescription() const = 0;
  virtual bool HasSample() const = 0;
  virtual void LogNow(const CStr& text) = 0;
  virtual void LogAtMinute(uint16_t minute, const CStr& text) = 0;
  virtual CDegasCond* GetDegasCond() const = 0;
  // False when the sample could not be opened again for the run (the port then keeps no document).
  virtual bool BeginRun(CDegasCond& conditions) = 0;
  virtual void FinishRun() = 0;
  virtual bool SaveSample() = 0;
};

class COndrixSampleGas : public COndrixSample {
 public:
  static constexpr uint16_t kStatusReopened = 2;
  static constexpr uint16_t kStatusRunning = 32;
  static constexpr uint16_t kStatusDegassed = 64;
  static constexpr uint16_t kStatusNoData = 8;

  COndrixSampleGas();
  ~COndrixSampleGas() override;

  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  bool AssignFile(const CFileSpec& file) override;
  void CloseSample() override;
  void GetFileSpec(CFileSpec& out) const override;
  void SetSampleDescription(const CStr& text) override;
  CStr GetSampleDescription() const override;
  bool HasSample() const override { return m_sample != nullptr; }
  void LogNow(const CStr& text) override;
  void LogAtMinute(uint16_t minute, const CStr& text) override;
  CDegasCond* GetDegasCond() const override;
  bool BeginRun(CDegasCond& conditions) override;
  void FinishRun() override;
  bool SaveSample() override;

  int32_t GetStartTime() const { return m_startTime; }
  CSampleDocument* GetDocument() const { return m_sample.get(); }

 private:
  void Log(int64_t time, const CStr& text);

  std::unique_ptr<CSampleDocument> m_sample;
  int32_t m_startTime = 0;
};

class COndrixSampleArray : public CCoordSubset {
 public:
  static constexpr uint16_t kSubsetType = 1022;
  static constexpr int kPorts = 6;
  using SampleMaker = std::function<std::shared_ptr<COndrixSample>()>;

  // Bound to the unit file (editing) and read from it; new samples come from the maker.
  COndrixSampleArray(const CFileSpec& unitFile, SampleMaker maker);
  ~COndrixSampleArray() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  std::shared_ptr<COndrixSample> GetPortSample(int port) const;
  void SetPortSample(int port, std::shared_ptr<COndrixSample> sample);
  void ReleasePortSample(int port);
  bool HasAnySample() const;
  // The unit file is there but could not be read: which ports the unit runs is not known.
  bool ReadFailed() const { return m_readFailed; }
  // Writes the array to the unit file and commits it.
  bool Store();

 private:
  std::array<std::shared_ptr<COndrixSample>, kPorts> m_ports;
  SampleMaker m_maker;
  bool m_readFailed = false;
};
