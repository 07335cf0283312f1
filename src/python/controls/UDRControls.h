// The parameter controls a user report script declared, grouped in control sets: one class per kind with
// the values the descriptions give it and the dialog ids it reserved from its set's counters. No window of
// this build hosts a set; the ids are those a host's template would use.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/Str.h"
#include "reports/framework/options/DFTModelSpec.h"

enum EUDRControlKind : int32_t {
  kUDRNoControl = 0,
  kUDRText = 1,
  kUDRSample = 2,
  kUDRFileSelect = 3,
  kUDRGraphBars = 4,
  kUDRNumeric = 5,
  kUDRStatic = 6,
  kUDRSubDialog = 7,
  kUDRCheckBox = 8,
  kUDRListBox = 9,
  kUDRDFTModel = 10,
};

// The kind of a description's "type" text (compared exactly); kUDRNoControl for any other.
EUDRControlKind UDRControlKindOf(const std::string& type);

class CUDRControl {
 public:
  explicit CUDRControl(EUDRControlKind controlKind) : kind(controlKind) {}
  virtual ~CUDRControl() = default;

  // The id of the control's first dialog item; 0 for range bars.
  int32_t dialogId = 0;
  EUDRControlKind kind;
  CStr identifier;
};

class CUDRStringField : public CUDRControl {
 public:
  using CUDRControl::CUDRControl;
  CStr value;
};

class CUDRTextField : public CUDRStringField {
 public:
  CUDRTextField() : CUDRStringField(kUDRText) {}
};

class CUDRStaticField : public CUDRStringField {
 public:
  CUDRStaticField() : CUDRStringField(kUDRStatic) {}
};

// The value is the file path.
class CUDRFileSelect : public CUDRStringField {
 public:
  CUDRFileSelect() : CUDRStringField(kUDRFileSelect) {}
  CStr label;
  CStr defaultDescription;
  int32_t descriptionId = 0;
};

class CUDRSample : public CUDRControl {
 public:
  CUDRSample() : CUDRControl(kUDRSample) {}
  CStr description;
  CStr label;
  CStr subtype;
  CStr samplePath;
  std::map<std::u16string, double> numbers;
  std::map<std::u16string, CStr> texts;
  std::map<std::u16string, std::vector<double>> lists;
  int32_t descriptionId = 0;
};

class CUDRGraphBars : public CUDRControl {
 public:
  enum EMode : int32_t { kNoBars = 0, kTwoBars = 1, kOneBar = 2 };
  CUDRGraphBars() : CUDRControl(kUDRGraphBars) {}
  double first = 0.0;
  double second = 0.0;
  int32_t mode = kNoBars;
};

class CUDRNumericField : public CUDRControl {
 public:
  CUDRNumericField() : CUDRControl(kUDRNumeric) {}
  CStr label;
  CStr unitText;
  double value = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;
  int32_t labelId = 0;
};

class CUDRSubDialog : public CUDRControl {
 public:
  CUDRSubDialog() : CUDRControl(kUDRSubDialog) {}
  CStr label;
  CStr controls;
};

class CUDRCheckBoxField : public CUDRControl {
 public:
  CUDRCheckBoxField() : CUDRControl(kUDRCheckBox) {}
  bool value = false;
};

class CUDRListBox : public CUDRControl {
 public:
  struct SItem {
    CStr text;
    bool checked = false;
    bool operator==(const SItem&) const = default;
  };
  CUDRListBox() : CUDRControl(kUDRListBox) {}
  CStr label;
  std::vector<SItem> items;
};

class CUDRDFTModel : public CUDRControl {
 public:
  CUDRDFTModel() : CUDRControl(kUDRDFTModel) {}
  CDFTModelSpec model;
  // The model choice's dialog items: none, the first DFT item, the static, the second DFT item.
  int32_t modelIds[4] = {0, 0, 0, 0};
  CStr sampleId;
  double rhoMinimum = 0.0;
  std::vector<double> pressures;
  std::vector<double> widths;
  std::vector<std::vector<double>> kernel;
};

// The controls of one set, each kind in its own list, with the counters of the dialog ids; a copy is
// equal in everything.
class CUDRControlSet {
 public:
  CUDRControl* FindControl(const CStr& identifier);

  int32_t nextButtonId = 2570;
  int32_t nextEditId = 2550;
  int32_t nextNumericLabelId = 2555;
  int32_t nextStaticId = 2575;
  int32_t nextDFTId = 2586;
  int32_t nextCheckId = 2580;
  int32_t nextListId = 2585;
  // The identifiers in the order the controls were first described.
  std::vector<CStr> order;
  std::vector<CUDRSample> samples;
  std::vector<CUDRTextField> texts;
  std::vector<CUDRNumericField> numerics;
  std::vector<CUDRStaticField> statics;
  std::vector<CUDRFileSelect> fileSelects;
  std::vector<CUDRGraphBars> graphBars;
  std::vector<CUDRSubDialog> subDialogs;
  std::vector<CUDRCheckBoxField> checkBoxes;
  std::vector<CUDRListBox> listBoxes;
  std::vector<CUDRDFTModel> dftModels;
  CStr title;
};
