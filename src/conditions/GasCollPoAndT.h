// The Po and temperature part of collected data: the Po source code and words, single Po and
// temperature values, and the Po table (Po with its time) with two further tables of the same form.
#pragma once

#include <cstdint>
#include <vector>

#include "conditions/RecordBlock.h"
#include "persistence/containers/DataContainer.h"

struct SPoEntry {
  double m_po = 0.0;
  uint32_t m_time = 0;
  bool operator==(const SPoEntry& other) const = default;
};

class CGasCollPoAndT : public CDataContainer {
 public:
  // Po values a legacy record holds before its time words begin.
  static constexpr uint16_t kMaxLegacyPoCount = 20;

  CGasCollPoAndT() { CGasCollPoAndT::SetDefaults(); }

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint16_t GetPoSourceCode() const { return m_poSource; }
  void SetPoSourceCode(uint16_t code) { m_poSource = code; }
  uint16_t GetPoPointWord() const { return m_poPointWord; }
  void SetPoPointWord(uint16_t word) { m_poPointWord = word; }
  uint16_t GetPoOptionWord() const { return m_poOption; }
  void SetPoOptionWord(uint16_t word) { m_poOption = word; }
  double GetPoValue() const { return m_po; }
  double GetAnalysisTemperature() const { return m_analysisTemperature; }
  double GetAmbientTemperature() const { return m_ambientTemperature; }
  double GetFourthValue() const { return m_fourthValue; }
  // The three setters of the analysis run.
  void SetPoValue(double po) { m_po = po; }
  void SetAnalysisTemperature(double t) { m_analysisTemperature = t; }
  void SetAmbientTemperature(double t) { m_ambientTemperature = t; }

  const std::vector<SPoEntry>& GetPoTable() const { return m_poTable; }
  void SetPoTable(std::vector<SPoEntry> table) { m_poTable = std::move(table); }
  // Po values and their times.
  void GetPoValues(std::vector<double>& values, std::vector<uint32_t>& times) const;

  // The Po table of a record of versions 1 and 2 of collected data; an empty table with Po source 1
  // turns the source to 0.
  bool ReadLegacyPoTable(std::istream& in);

  // Fillers from foreign and legacy records; each also sets the Po point word to 0.
  void FillFromKvxRecord();
  void FillFromHighPressure(double po, double analysisTemperature, double heliumTemperature);
  void FillFromK601K605Record(const CRecordBlock& record);
  void FillFromK606Record(const CRecordBlock& record);
  void FillFromK609Record(const CRecordBlock& record);

  // Takes the stored copy's values; answers how many of them differed.
  int MergeStored(const CGasCollPoAndT& stored);
  void CopyFrom(const CGasCollPoAndT& other) { *this = other; }
  bool operator==(const CGasCollPoAndT& other) const;

 private:
  void FillPoTable(const CRecordBlock& record, size_t countAt, size_t valuesAt, size_t timesAt);
  void ClearTables();

  uint16_t m_poSource = 0;
  uint16_t m_poPointWord = 0;
  uint16_t m_poOption = 0;
  double m_po = 760.0;
  double m_analysisTemperature = 77.35;
  double m_ambientTemperature = 298.0;
  double m_fourthValue = 0.0;
  std::vector<SPoEntry> m_poTable;
  std::vector<SPoEntry> m_secondTable;
  std::vector<SPoEntry> m_thirdTable;
};
