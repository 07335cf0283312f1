// The report style: header defaults, the eleven numbered report fonts, curve and grid settings and the
// viewer's splitter position. One process-wide record, read from the style file on first use.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

namespace NRSDefaults {

struct SRSCommonHeader : CDataContainer {
  SRSCommonHeader() { SRSCommonHeader::SetDefaults(); }
  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr titleText;
  uint8_t showTitle = 1;
  uint8_t showLogo = 1;
  CStr logoPath;
  DRSBitmapHeight logoHeight;  // inches
  DRSBitmapWidth logoWidth;    // inches
};

struct SSingleFontData : CDataContainer {
  static constexpr int kFaceNameLength = 32;  // characters of the face name used, terminator included

  SSingleFontData() { SSingleFontData::SetDefaults(); }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return 2; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr faceName;
  int32_t height = 13;  // hundredths of an inch
  int32_t reserved1 = 0;
  int32_t reserved2 = 0;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t bold = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t reservedFlag = 1;
  uint8_t reservedByte = 0;
  uint8_t charSet = 0;  // from record version 2 on
};

struct SReportStyleData : CDataContainer {
  static constexpr int kFontCount = 11;

  SReportStyleData() { SReportStyleData::SetDefaults(); }
  // Also resets the common header and every font.
  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  SRSCommonHeader header;
  std::array<SSingleFontData, kFontCount> fonts;
  int16_t defaultLineWidth = 2;
  int32_t hatchStyle = -1;  // -1 solid
  int16_t frameLineWidth = 1;
  // Major and minor grid of linear x, log x, linear y, log y, in this order.
  std::array<uint8_t, 8> gridBytes = {1, 0, 1, 0, 1, 0, 1, 0};
  int16_t majorGridDotted = 1;
  int16_t minorGridDotted = 1;
  double viewerSplit = 0.2;
};

struct SCurveStyleDefaults {
  int16_t defaultLineWidth = 2;
  int32_t hatchStyle = -1;
  int16_t frameLineWidth = 1;
};

// Grid kinds answered for the graph engine.
enum EGridKind : int { kGridNone = 0, kGridSolid = 1, kGridDotted = 2 };

}  // namespace NRSDefaults

// The style; the first call builds the defaults and reads the style file when it opens.
NRSDefaults::SReportStyleData& GetReportStyle();
inline NRSDefaults::SReportStyleData& GetReportStyleData() { return GetReportStyle(); }
// Restores the defaults and reads the style file again.
void ReloadReportStyle();
// Writes the whole style to the style file (a new copy replaces the old one); true on success.
bool SaveReportStyle();
inline bool SaveReportStyleData() { return SaveReportStyle(); }

void SetReportStylePath(const CStr& path);
const CStr& GetReportStylePath();
void SetDefaultLogoPath(const CStr& path);
const CStr& GetDefaultLogoPath();

// Font record n, 0 to 10 (other numbers give font 0).
const NRSDefaults::SSingleFontData& GetFontData(int n);
int32_t GetFontHeight(int n);
const NRSDefaults::SRSCommonHeader& GetCommonHeaderDefaults();
NRSDefaults::SCurveStyleDefaults GetCurveStyleDefaults();
// 0 none, 1 solid, 2 dotted; x with yAxis false, linear or logarithmic scale.
int GetMajorGridKind(bool yAxis, bool linear);
int GetMinorGridKind(bool yAxis, bool linear);
double GetViewerSplit();
// Stores the fraction and saves the style; answers the save.
bool SetViewerSplit(double fraction);
inline double GetSplitRatio() { return GetViewerSplit(); }
inline bool SetSplitRatio(double fraction) { return SetViewerSplit(fraction); }

// The style file's text-mode form: each LF of the record is CR LF in the file. Reading turns every
// CR LF back into LF and reads the whole file (a byte 0x1A does not end it).
std::string StyleBytesToFile(const std::string& record);
std::string StyleBytesFromFile(const std::string& file);
// Reads a record from file bytes; false (and the defaults) when the bytes do not hold one.
bool ReadReportStyleFrom(const std::string& fileBytes, NRSDefaults::SReportStyleData& style);
std::string WriteReportStyleBytes(NRSDefaults::SReportStyleData& style);
