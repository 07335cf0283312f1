// The free-space part of collected data: method code, two option words, two free-space volumes, the
// non-ideality factor, port and reference volumes and the values the legacy records bring.
#pragma once

#include <cstdint>

#include "conditions/RecordBlock.h"
#include "persistence/containers/DataContainer.h"

class CGasCollFreespace : public CDataContainer {
 public:
  CGasCollFreespace() { CGasCollFreespace::SetDefaults(); }

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint16_t GetMethodCode() const { return m_method; }
  void SetMethodCode(uint16_t code) { m_method = code; }
  uint16_t GetOptionWord(int index) const { return index == 0 ? m_option1 : m_option2; }
  void SetOptionWords(uint16_t first, uint16_t second) {
    m_option1 = first;
    m_option2 = second;
  }
  // The first and second free-space volumes (cm³).
  double GetVolume(int index) const { return index == 0 ? m_volume1 : m_volume2; }
  // The two setters of the analysis run.
  void SetVolumes(double first, double second) {
    m_volume1 = first;
    m_volume2 = second;
  }
  double GetNonIdealityFactor() const { return m_nonIdeality; }
  void SetNonIdealityFactor(double value) { m_nonIdeality = value; }
  double GetPortVolume() const { return m_portVolume; }
  void SetPortVolume(double value) { m_portVolume = value; }
  double GetListedValue() const { return m_listedValue; }
  double GetReferenceVolume() const { return m_referenceVolume; }
  bool GetTemperatureCorrectionSwitch() const { return m_correctionSwitch != 0; }
  void SetTemperatureCorrectionSwitch(bool on) { m_correctionSwitch = on ? 1 : 0; }

  // Values of the analysis conditions handed over at an analysis start.
  void SetFromConditions(uint16_t method, double first, double second, bool correction, double nonIdeality,
                         double portVolume);

  // Fillers from foreign and legacy records; each resets the further word and the port volume.
  void FillFromKvxRecord(const CRecordBlock& record);
  void FillFromHighPressure(double firstHeliumVolume, double secondHeliumVolume, double referenceVolume);
  void FillFromK601K605Record(const CRecordBlock& record);
  void FillFromK606Record(const CRecordBlock& record);
  void FillFromK609Record(const CRecordBlock& record);

  // Takes the stored copy's values; answers how many of them differed.
  int MergeStored(const CGasCollFreespace& stored);
  void CopyOptionWordsFrom(const CGasCollFreespace& other) { SetOptionWords(other.m_option1, other.m_option2); }
  bool operator==(const CGasCollFreespace& other) const;

 private:
  void ResetLegacyValues();

  uint16_t m_method = 0;
  uint16_t m_option1 = 0;
  uint16_t m_option2 = 0;
  double m_volume1 = 0.0;
  double m_volume2 = 0.0;
  double m_nonIdeality = 0.0;
  double m_portVolume = 0.0;
  uint16_t m_correctionSwitch = 0;
  double m_listedValue = 0.0;
  double m_referenceVolume = 0.0;
  uint16_t m_furtherWord = 0;
};
