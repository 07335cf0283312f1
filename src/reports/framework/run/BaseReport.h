// Report parts: sections of a report type that the user switches on and off one by one, each with its
// own report face, kept in a part list stored with the report type's record.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "persistence/containers/DataContainer.h"
#include "reports/framework/run/Report.h"

class CReportDataItemBase;
class CReportPageData;

class CBaseReport : public CDataContainer, public CReport {
 public:
  CBaseReport() = default;

  void SetDefaults() override { m_enabled = 1; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"CBaseReport"; }
  CStr GetDisplayName() const override { return m_name; }
  uint16_t HasOptionsPage() const override { return 0; }
  uint16_t GetPartCount() const override { return 1; }
  CStr GetPlotTitle(int /*plotIndex*/) const override { return CStr(); }

  bool IsEnabled() const { return m_enabled != 0; }
  void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
  void SetName(const CStr& name) { m_name = name; }

 private:
  uint16_t m_enabled = 1;
  CStr m_name = u"ERROR";
};

class CBaseReportList : public CDataContainer {
 public:
  CBaseReportList(uint16_t positions, bool ownsEntries);
  ~CBaseReportList() override { RemoveAll(); }
  CBaseReportList(const CBaseReportList&) = delete;
  // Copies the pointers only into a list that does not own its entries.
  CBaseReportList& operator=(const CBaseReportList& other);

  void SetDefaults() override;
  // A list that does not own its entries refuses to read.
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  virtual CBaseReport* CreateEntry() const { return new CBaseReport(); }
  uint16_t GetCount() const { return static_cast<uint16_t>(m_entries.size()); }
  // None outside the list.
  CBaseReport* GetAt(uint32_t index) const { return index < m_entries.size() ? m_entries[index] : nullptr; }
  CBaseReport* SetAt(uint32_t index, CBaseReport* entry);
  void SetSize(uint16_t count);
  bool RemoveAt(uint32_t index);
  void RemoveAll();
  // A label/value table of the parts (name: yes or no) placed after the item; answers the table.
  CReportDataItemBase* AddOptionsTable(CReportPageData& page, bool showTitle, CReportDataItemBase* after) const;

 private:
  void Delete(CBaseReport* entry) const {
    if (m_ownsEntries) delete entry;
  }

  std::vector<CBaseReport*> m_entries;
  bool m_ownsEntries;
};
