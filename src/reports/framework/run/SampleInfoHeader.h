// The sample-information header of every page of a report run: application and sample lines, the
// labelled information lines, the file path, the analysis rows, the instrument model, comment, notes
// and the degas steps.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/text/Str.h"

class CGasAdsSample;
class CReportHeaderData;

// What the header shows of a sample, taken from its parts when the writer is bound.
struct SSampleHeaderValues {
  CStr applicationName;
  CStr sampleLine;
  CStr serialText;
  uint16_t numberWord = 0;
  uint16_t portNumber = 0;
  CStr secondText;
  uint16_t status = 0;
  std::array<CStr, 4> infoLabels;
  std::array<CStr, 4> infoTexts;
  std::array<bool, 4> infoHidden{};
  CStr filePath;
  CStr firstDate;
  CStr gasName;
  CStr secondDate;
  // Analysis conditions: count mode (0 first count, 1 second count, other: no row) and counts.
  int countMode = -1;
  int firstCount = 0;
  int secondCount = 0;
  CStr analysisTemperature;
  CStr runText;
  CStr poText;
  bool transpiration = false;
  CStr sampleMass;
  double firstFreeSpace = 0.0;
  double secondFreeSpace = 0.0;
  CStr firstFreeSpaceText;
  CStr secondFreeSpaceText;
  CStr secondFreeSpaceNumber;
  CStr secondFreeSpaceUnit;
  CStr freeSpaceMethod;
  CStr freeSpaceValue;
  CStr evacuationRate;
  CStr row6900;
  bool prepSwitch = false;
  int firstPoint = 0;
  int lastPoint = 0;
  double lowPressureDose = 0.0;
  CStr lowPressureDoseText;
  CStr modelId;
  uint8_t modelLetterCode = 32;
  uint16_t flagWord = 0;
  CStr comment;
  uint16_t tubeKind = 0;
  CStr temperatureUnit;
  // Per degas step: soak temperature, ramp rate and soak time texts.
  std::vector<std::array<CStr, 3>> prepSteps;
};

class CSampleInfoHeaderWriter {
 public:
  using CapabilityQuery = std::function<bool(uint32_t id)>;
  using TextSource = std::function<CStr()>;

  CSampleInfoHeaderWriter();

  // Takes the values of the sample's parts, its capabilities and the secured-mode flag.
  void Bind(const CGasAdsSample& sample);
  // The values and capabilities as given (tests, or callers with values of their own).
  void Bind(const SSampleHeaderValues& values, CapabilityQuery capabilities);
  // The current local date and time and the current user, asked at each header.
  void SetNowText(TextSource now) { m_now = std::move(now); }
  void SetUserText(TextSource user) { m_user = std::move(user); }

  // Writes the whole header; a long comment has a page of its own and stays out of it.
  void FormatSampleInfoHeader(CReportHeaderData& header, bool longComment) const;
  // The instrument model of the other instrument family (capabilities 8216 and 1055).
  void InstrumentModelText(CReportHeaderData& header) const;

  const SSampleHeaderValues& GetValues() const { return m_values; }

 private:
  bool Cap(uint32_t id) const { return m_caps && m_caps(id); }
  void WriteFreeSpaceRows(CReportHeaderData& header) const;
  void WritePrepTable(CReportHeaderData& header) const;

  SSampleHeaderValues m_values;
  CapabilityQuery m_caps;
  TextSource m_now;
  TextSource m_user;
};

// The model text of an instrument letter of the other family.
CStr InstrumentModelOfLetter(char16_t letter);
