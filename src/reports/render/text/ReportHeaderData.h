// The page header: a composite item that owns the logo, the company-name line and the tables and lines
// that report producers fill with the sample's identification.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/text/Str.h"
#include "reports/render/images/ReportImageData.h"
#include "reports/render/model/ReportDataItemBase.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportTextData.h"

class CReportHeaderData : public CReportDataItemBase {
 public:
  static constexpr int kMaxInfoRows = 10;
  static constexpr int kMaxNoteLines = 7;

  CReportHeaderData();
  ~CReportHeaderData() override;

  // The header and its logo, title, identity, pair, information, notes and labelled line move alike.
  void MoveTo(int32_t left, int32_t top, bool notify) override;
  // Those children take the new width and keep their heights; then the header notifies code 2.
  void SetSize(int32_t width, int32_t height, bool notify) override;
  bool IsHeaderItem() const override { return true; }

  // A producer's title: shown when not empty; hides the logo; the style no longer changes them.
  void SetTitle(const CStr& text);
  void SetApplicationName(const CStr& text);
  void SetSampleLine(const CStr& path, const CStr& text, int count1, int count2, const CStr& extra);
  void SetNumberCell(int n);
  void AddPairRow(const CStr& label, const CStr& value);
  void AddPairRowDefaultLabel(const CStr& value, const CStr& label);
  // One (label, value) pair into the information table; at most 10 rows of two pairs.
  void AddInfoRow(const CStr& label, const CStr& value);
  void AddInfoRowById(uint32_t labelId, const CStr& value);
  void AddInfoRowByIds(uint32_t labelId, uint32_t valueId);
  // At most 7 lines; later ones are dropped.
  void AddNoteLine(const CStr& text);
  void SetLabelledLine(const CStr& text);
  void SetPrepColumnCount(int n);
  void AddPrepCell(int column, const CStr& text);
  // Takes the title and logo from the style's header defaults unless a producer gave the title.
  void ApplyStyle();

  CReportImageData& GetLogo() { return *m_logo; }
  CReportTextData& GetTitleItem() { return *m_title; }
  CReportTableData& GetIdentityTable() { return *m_identity; }
  CReportTableData& GetPairTable() { return *m_pair; }
  CReportTableData& GetInfoTable() { return *m_info; }
  CReportTableData& GetNotesTable() { return *m_notes; }
  CReportTextData& GetLabelledLine() { return *m_labelled; }
  CReportTableData& GetPrepTable() { return *m_prep; }
  // logo, title, identity, pair, information, labelled line, notes, preparation
  const std::array<CReportDataItemBase*, 8>& GetChildren() const { return m_children; }
  bool IsTitleShown() const { return m_showTitle; }
  bool IsLogoShown() const { return m_showLogo; }
  bool IsTitleFixed() const { return m_titleFixed; }
  int GetNoteCount() const { return m_noteCount; }
  int GetPrepColumnCount() const { return m_prepColumns; }

 private:
  // The children that follow the header's moves and sizes (all but the preparation table).
  template <typename F>
  void ForMovingChildren(F f);
  static void AppendCell(CReportTableData& table, size_t column, const CStr& text);
  static void SetCell(CReportTableData& table, size_t column, size_t row, const CStr& text);

  int m_infoRow = 0;
  int m_infoPair = 0;
  int m_noteCount = 0;
  std::unique_ptr<CReportImageData> m_logo;
  std::unique_ptr<CReportTextData> m_title;
  std::unique_ptr<CReportTableData> m_identity;
  std::unique_ptr<CReportTableData> m_pair;
  std::unique_ptr<CReportTableData> m_info;
  std::unique_ptr<CReportTableData> m_notes;
  std::unique_ptr<CReportTextData> m_labelled;
  std::unique_ptr<CReportTableData> m_prep;
  std::array<CReportDataItemBase*, 8> m_children{};
  int m_prepColumns = 0;
  bool m_titleFixed = false;
  bool m_showTitle = true;
  bool m_showLogo = true;
};

// A free table on the page titled with string 10340 holding the comment as its one cell.
CReportTableData* AddCommentTable(const CStr& text, class CReportPageData& page);
// Lines (split at CR LF) plus, per line, its length / 80; true above 5.
bool IsLongComment(const CStr& text);
