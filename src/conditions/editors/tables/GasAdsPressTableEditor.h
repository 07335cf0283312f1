// The editor of a target pressure table: the table in an editable grid with its four buttons. Its
// owner, the analysis conditions, gives the absolute-pressure flag and the product capabilities;
// without an owner the grid runs in its plain mode.
#pragma once

#include <cstdint>

#include "ui/editors/Editor.h"

class CGasAdsAnalysisCond;
class CPressureTable;
class CPTable;

class CGasAdsPressTableEditor : public CHVEditor {
 public:
  static constexpr uint32_t kTemplateId = 5182;
  static constexpr int kInsertId = 2162, kDeleteId = 2164, kClearId = 2163, kAppendId = 2160;

  CGasAdsPressTableEditor(uint32_t templateId, CPressureTable* table, platform::win::Hwnd parent, const CFileSpec& file,
                          CGasAdsAnalysisCond* owner);
  ~CGasAdsPressTableEditor() override;

  // Read-only on request; with capability 8206 a file the hub holds in state 2 or 32 stays editable.
  virtual void SetReadOnly(bool on);
  // The owner's absolute-pressure flag goes to the grid; the buttons follow the grid and the hub.
  void UpdateButtons(bool ownerFlag);
  void RefreshFields() override;

  CPTable* GetGrid() const { return m_grid; }
  CPressureTable* GetTable() const { return m_table; }
  CGasAdsAnalysisCond* GetOwnerRecord() const { return m_owner; }

 protected:
  // The hub's state of the edited file; 0 when no holder answers.
  uint16_t GetHubState();
  bool HasControl(int id) const;

 private:
  CPressureTable* m_table;
  CPTable* m_grid = nullptr;
  CGasAdsAnalysisCond* m_owner;
};
