// The descriptive part of a sample or method: four labelled information lines (the first holds the
// sample identification), comments, the mass block, the kind of collected data and the method's
// description. Subclasses give the subset type.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/text/Str.h"
#include "persistence/subsets/CoordSubset.h"
#include "sample/info/SampleMass.h"

class CReportDataItemBase;
class CReportLabelValueTable;
class CReportPageData;
template <typename T>
class TFormattedNumeric;

// Appends (caption, value) to a label-value table: the value's template is "{%0%}", or "{%0-v%} " and
// the suffix when one is given.
void AddValueReportItem(CReportLabelValueTable& table, const CStr& caption, const TFormattedNumeric<double>& value,
                        const CStr& suffix = CStr());

enum ECollectedDataType : uint16_t { kDataAutomatic = 0, kDataManual = 1 };

class CSampleInformationBase : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 19;
  static constexpr int kLineCount = 4;

  // A part of the sample; the subclass binds it once its own members exist.
  explicit CSampleInformationBase(CCoordSubset* owner);

  uint8_t GetVersion() const override { return kVersion; }
  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  // The document's description: line 1.
  CStr GetDescription() const override { return m_lineText[0]; }
  void SetDescription(const CStr& text) override { m_lineText[0] = text; }

  // Lines 1 to 4; other numbers give the empty text (hidden for IsLineHidden).
  const CStr& GetTextField(uint16_t line) const;
  const CStr& GetLineLabel(uint16_t line) const;
  uint16_t IsLineHidden(uint16_t line) const;
  // Lines 1 to 3: 0; other numbers change nothing and answer line - 3.
  int SetLineText(uint16_t line, const CStr& text);
  int ReplaceIdToken(uint16_t line, const CStr& id);
  void SetLineLabel(uint16_t line, const CStr& text);
  void SetLineHidden(uint16_t line, bool hidden);

  ECollectedDataType GetDataType() const { return static_cast<ECollectedDataType>(m_dataType); }
  uint16_t GetDataTypeValue() const { return m_dataType; }
  void SetDataType(uint16_t type) { m_dataType = type; }
  const CStr& GetComments() const { return m_comments; }
  void SetComments(const CStr& text) { m_comments = text; }
  CSampleMass& GetMass() { return m_mass; }
  const CSampleMass& GetMass() const { return m_mass; }
  const DSampleMass& GetSampleMass() const { return m_mass.sampleMass; }
  uint16_t GetPrepDegasFlag() const { return m_prepDegasFlag; }
  void SetPrepDegasFlag(uint16_t flag) { m_prepDegasFlag = flag; }
  const CStr& GetShortCode() const { return m_shortCode; }
  void SetShortCode(const CStr& code) { m_shortCode = code; }
  const CStr& GetMethodDescription() const { return m_methodDescription; }
  void SetMethodDescription(const CStr& text) { m_methodDescription = text; }
  void ResetMassForBlank() { m_mass.ResetForBlank(); }
  // The members that editors' fields bind to; lines 1 to 4, null for other numbers.
  CStr* LineTextMember(uint16_t line) { return line >= 1 && line <= kLineCount ? &m_lineText[line - 1] : nullptr; }
  CStr* LineLabelMember(uint16_t line) { return line >= 1 && line <= kLineCount ? &m_lineLabel[line - 1] : nullptr; }
  uint16_t* LineHiddenMember(uint16_t line) {
    return line >= 1 && line <= kLineCount ? &m_lineHidden[line - 1] : nullptr;
  }
  uint16_t* DataTypeMember() { return &m_dataType; }
  CStr* CommentsMember() { return &m_comments; }
  CStr* MethodDescriptionMember() { return &m_methodDescription; }

  // The sample-information table at the head of a report, below the previous item; answers the table.
  CReportDataItemBase* AddReportBlock(CReportPageData& page, bool showTitle, CReportDataItemBase* previous) const;
  // The text with the first occurrence of text 2557 removed.
  static CStr StripMarkerText(const CStr& text);
  // Attribute 8 of the subset's file, else attribute 0.
  static CStr GetModelText(const CCoordSubset& subset);
  // Enumerator texts of the member descriptions.
  static uint32_t DataTypeTextId(uint16_t type);

 protected:
  // The layouts before 15 kept narrow fixed-width fields.
  bool ReadNarrowLayout(std::istream& in, uint8_t version);
  bool ReadWideLayout(std::istream& in, uint8_t version);

 private:
  uint16_t m_dataType = 0;
  CStr m_lineText[kLineCount];
  uint16_t m_lineHidden[kLineCount] = {0, 0, 0, 1};  // line 1 is always shown
  CStr m_lineLabel[kLineCount];
  CStr m_comments;
  CSampleMass m_mass;
  uint16_t m_prepDegasFlag = 0;
  CStr m_shortCode;
  CStr m_methodDescription;
};
