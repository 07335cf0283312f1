// The old SPC data file of a program family ("SPC_DATA.dat" beside the settings file) and its three
// records: the variable list (subset 575), the regression settings (576) and the control-chart settings
// (577); and their conversion into SPC options files.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "persistence/subsets/CoordSubset.h"
#include "reports/render/graph/GraphAxisOptions.h"
#include "reports/spc/SPCControlData.h"

class CReportDest;
class CSPCGraphSet;
class CSPCSampleList;

// The part shared by both chart records: the destination and the sample list are read into the new
// options in place, the flags kept here; the rest is read and not used.
struct SOldSPCHeader {
  CReportDest* dest = nullptr;
  CSPCSampleList* samples = nullptr;
  uint16_t valueA = 0;
  CStr title;
  uint16_t valueB = 0;
  CStr text;
  uint16_t tableFlag = 0;
  uint16_t recollect = 0;
  double numbers[2] = {0.2, 2.5};
};

// One old chart record: the regression or the control-chart settings of three y variables.
struct SOldChartRecord {
  uint16_t labelFlag = 0;
  uint16_t xKind = 1;
  uint16_t xVariable = 0;
  std::array<uint16_t, 3> yVariables{};
  CGraphAxisOptions xAxis{DGeneric()};
  std::array<CGraphAxisOptions, 3> yAxes{CGraphAxisOptions(DGeneric()), CGraphAxisOptions(DGeneric()),
                                         CGraphAxisOptions(DGeneric())};
  std::array<CSPCControlData, 3> control{};
};

// The record bodies after their version bytes. Stored ids of 0 or less (as 16-bit signed) become 0.
void ReadOldVariableListBody(CDataArchive& archive, std::vector<uint16_t>& ids);
void ReadOldRegressionBody(CDataArchive& archive, SOldSPCHeader& header, SOldChartRecord& record);
void ReadOldControlBody(CDataArchive& archive, SOldSPCHeader& header, SOldChartRecord& record);

// "SPC_DATA.dat" in the settings folder; for family 4 of a Quintara program "SPC_DATAHG.dat".
CFileSpec GetOldSpcDataFile(int family);
bool OldSpcDataFileExists(int family);
// The ids of the old variable list; none when the file or the record is missing or damaged.
std::vector<uint16_t> ReadOldVariableIds(int family);
// True when the file holds the record and it reads whole.
bool ReadOldRegression(int family, SOldSPCHeader& header, SOldChartRecord& record);
bool ReadOldControl(int family, SOldSPCHeader& header, SOldChartRecord& record);

// The chart kind (control for a non-zero kind) and the variables of the record into the chart set; a
// control chart also takes the x kind and the control settings, a regression chart the x variable.
void CopyOldChartSettings(CSPCGraphSet& set, int kind, const SOldChartRecord& record);

// Once per variant: the SPC options file "<program>SPC[_family]_Regress" (variant 0), "_Control" (1) or
// "_PSDHistory" (other) in the folder "spc" of the settings folder, made from the old data file of the
// subset type's family (580: 2, 581: 4, 598: 6). Nothing happens without that folder or the old file, or
// when the options file exists.
void ConvertOldSpcData(uint16_t subsetType, int variant);
