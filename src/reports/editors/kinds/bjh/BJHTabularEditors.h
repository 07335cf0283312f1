// The tabular-report options of the BJH and Dollimore-Heal types (template 5129: the tabulation, the
// fixed pore table it may use and the result columns) and the fixed pore table itself (template 5119, the grid), each
// as a page opened by key from the options page and as a modal dialog from the options dialog.
#pragma once

#include <cstdint>

#include "reports/editors/common/KeyedPages.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class CBJHBaseReportType;
class CFixedPoreTable;
class CFPTable;
struct zEvent;

namespace NBJHTabularFaces {
inline constexpr int kFixedTabulation = 11171;
inline constexpr int kOtherTabulation = 11172;
inline constexpr int kPoreTableButton = 11174;
inline constexpr int kColumnsButton = 11173;
inline constexpr int kGrid = 11162;
}  // namespace NBJHTabularFaces

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class BJHTabularEditor : public CHVEditor {
 public:
  BJHTabularEditor(uint32_t templateId, CBJHBaseReportType& type, platform::win::Hwnd parent, CHVEditor* opener);
  // Shows the pore-table page, or makes it.
  bool OpenPoreTable();
  CKeyedPages& GetPages() { return m_pages; }
  bool OnPoreTableClick(zEvent*);
  // The column choice; a confirmed choice marks the page modified.
  bool OnColumnsClick(zEvent*);

 private:
  CBJHBaseReportType& m_type;
  CKeyedPages m_pages;
};

class CBJHTabularDlg : public CInteractiveModalDialog {
 public:
  CBJHTabularDlg(platform::win::Hwnd parent, CHVEditor* owner, CBJHBaseReportType& type);

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 public:
  bool OnPoreTableClick(zEvent*);
  // The column choice; a confirmed choice marks the owner modified.
  bool OnColumnsClick(zEvent*);

 private:
  CBJHBaseReportType& m_type;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class BJHPoreTableEditor : public CHVEditor {
 public:
  BJHPoreTableEditor(uint32_t templateId, CFixedPoreTable& table, platform::win::Hwnd parent, uint32_t titleId,
                     const CFileSpec& file);
  CFPTable* GetGrid() const { return m_grid; }

 private:
  CFPTable* m_grid;
};

class CBJHPoreTableDlg : public CInteractiveModalDialog {
 public:
  CBJHPoreTableDlg(platform::win::Hwnd parent, CHVEditor* owner, CFixedPoreTable& table, uint32_t titleId);
  CFPTable* GetGrid() const { return m_grid; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  CFPTable* m_grid;
  uint32_t m_titleId;
};
