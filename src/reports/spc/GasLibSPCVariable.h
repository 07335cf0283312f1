// The SPC variables of a gas-adsorption sample (ids 100 to 157): the catalogue of each id's
// quantity, source and labels, the variable and the variable list of the SPC options.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "reports/spc/SPCVariableBase.h"

class CGasAdsSmpInfo;

namespace NGasLibSPC {

inline constexpr int kSPCKind = 2;
inline constexpr uint16_t kFirstId = 100;
inline constexpr uint16_t kLastId = 157;
inline constexpr size_t kVariableCount = kLastId - kFirstId + 1;

// Where a variable's value comes from: a part of the sample, or a report type (by its id).
enum ESource : int { kSampleInformation = -1, kAnalysisConditions = -2, kCollectedData = -3 };

struct SVariableDef {
  uint16_t id;
  const STypedNumberDef<double>* (*quantity)();  // none: a plain number
  int source;                                    // an ESource or a report-type id
  int secondSource;                              // a second report type the value needs; 0 for none
  std::array<uint32_t, 4> labels;                // the label text of forms 0 to 3
};

// The 58 entries in id order.
const std::array<SVariableDef, kVariableCount>& Catalogue();
// The entry of an id; none outside 100 to 157.
const SVariableDef* FindVariable(uint16_t id);
// True for 0 and for 100 to 157.
bool IsValidVariableId(uint16_t id);
// The label of an id in a form (1, 2 or 3; any other form is 0): 2101 for id 0, empty outside the
// catalogue; user parameters by their names in the default sample; the others formatted with their
// unit (the pore sizes and widths also with the selected pore-dimension unit).
CStr GetVariableLabel(uint16_t id, int form);
// The report-type ids the variables need, in the order the collection initialises them.
std::vector<int> NeededReportTypes(const std::vector<uint16_t>& ids);
// The catalogue ids in the order of the variables dialog's flags (check box 1800 + i): 100 to 133,
// 135, 134, 136 to 157.
const std::array<uint16_t, kVariableCount>& DialogOrder();
// The sample information of the default sample; none without one.
const CGasAdsSmpInfo* DefaultSampleInformation();

}  // namespace NGasLibSPC

class CGasLibSPCVariable : public CBaseSPCVariable {
 public:
  explicit CGasLibSPCVariable(uint16_t id = 0, double first = 0.0, double second = 0.0)
      : CBaseSPCVariable(id, first, second) {}

  TFormattedNumeric<double> GetNumeric(double value) const override;
  std::unique_ptr<CBaseSPCVariable> Clone() const override { return std::make_unique<CGasLibSPCVariable>(*this); }
  CStr GetLabel(int form) const override { return NGasLibSPC::GetVariableLabel(GetId(), form); }
  bool IsValidId(uint16_t id) const override { return NGasLibSPC::IsValidVariableId(id); }
};

class CGasLibSPCVarList : public CBaseSPCVarList {
 public:
  CGasLibSPCVarList() : CBaseSPCVarList(std::make_unique<CGasLibSPCVariable>(0)) {}
  CStr Title() const override { return CStr::CStrFromId(7828); }
  int GetSPCKind() const override { return NGasLibSPC::kSPCKind; }
  // The variables dialog (template 5000); true when confirmed.
  bool Edit(platform::win::Hwnd parent) override;
};
