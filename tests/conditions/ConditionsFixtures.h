// What the conditions tests share: a stub subset with a chosen capability set (the K614/K618 set or a
// synthetic one), and record bytes read back through the data-container framing.
#pragma once

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "persistence/containers/DataContainer.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/CoordSubset.h"
#include "persistence/subsets/ProductCaps.h"

namespace conditionstest {

// The capabilities of the K614 and K618 models that these records ask.
inline std::initializer_list<uint32_t> K618Capabilities() {
  static const std::initializer_list<uint32_t> kCaps = {0x400, 0x401, 0x403, 0x404, 0x409, 0x40B,  0x40C,  0x40D, 0x40E,
                                                        0x410, 0x414, 0x415, 0x421, 0xC00, 0x2004, 0x2007, 0x2011};
  return kCaps;
}

// A root subset whose documents have exactly the given capabilities.
class CStubSubset : public CCoordSubset {
 public:
  explicit CStubSubset(std::initializer_list<uint32_t> caps, const char16_t* product = u"Conditions test") {
    auto set = std::make_shared<CSubsetOptions>();
    for (uint32_t id : caps) set->SetFlag(id, 1);
    ClearProductCaps();
    RegisterProductCaps(product, set);
    SetProductFamily(product);
  }
  ~CStubSubset() override { ClearProductCaps(); }
  uint16_t GetSubsetType() const override { return 0; }
  void SetDefaults() override {}
};

// Another holder of a document on the hub: answers every status question with its status.
struct CStatusHolder : CBaseHVI {
  uint16_t status = 0;
  EHVIResponse AskStatus(const SHVIIdentity&, uint16_t& out) override {
    out = status;
    return kHVIGranted;
  }
};

// Reads framed bytes (version byte first) into the record; answers the read's result.
inline bool ReadFramed(CDataContainer& record, const std::string& bytes) {
  std::istringstream in(bytes);
  return record.Read(in);
}

inline std::string WriteFramed(CDataContainer& record) {
  std::ostringstream out;
  record.Write(out);
  return out.str();
}

}  // namespace conditionstest

#include <vector>

#include "reports/framework/types/ReportListFace.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"

namespace conditionstest {

// A report type of a test: an id and whether points may be assigned to it.
class CTestReportType : public CReportTypeFace {
 public:
  CTestReportType(int id, bool accepts) : m_id(id), m_accepts(accepts) {}
  int GetReportTypeId() const override { return m_id; }
  CStr GetReportDisplayName() const override { return CStr::FromUtf8(std::to_string(m_id)); }
  bool IsFeatureEnabled() const override { return true; }
  bool AcceptsPointAssignments() const override { return m_accepts; }
  bool HasPressureRange() const override { return false; }
  SReportPressureRange GetReportPressureRange() const override { return {}; }
  void SetReportPressureRange(const SReportPressureRange&) override {}
  void SetReportValue(int, double) override {}

 private:
  int m_id;
  bool m_accepts;
};

// A list over report types it does not own.
class CTestReportList : public CReportListFace {
 public:
  explicit CTestReportList(std::vector<CReportTypeFace*> types) : m_types(std::move(types)) {}
  int GetCount() const override { return static_cast<int>(m_types.size()); }
  CReportTypeFace* GetAt(int index) const override {
    return index >= 0 && index < GetCount() ? m_types[static_cast<size_t>(index)] : nullptr;
  }
  int IndexOfReportTypeId(int id) const override {
    for (int i = 0; i < GetCount(); ++i)
      if (m_types[static_cast<size_t>(i)]->GetReportTypeId() == id) return i;
    return -1;
  }
  CReportTypeFace* FindByReportTypeId(int id) const override { return GetAt(IndexOfReportTypeId(id)); }
  bool RemoveAt(int index) override {
    if (index < 0 || index >= GetCount()) return false;
    m_types.erase(m_types.begin() + index);
    return true;
  }
  std::unique_ptr<CReportListFace> Clone() const override { return std::make_unique<CTestReportList>(m_types); }

 private:
  std::vector<CReportTypeFace*> m_types;
};

}  // namespace conditionstest

namespace conditionstest {

// The cell texts of one column of a report table item; none for another kind of item.
inline std::vector<std::string> ReportCells(CReportDataItemBase* item, size_t column) {
  auto* table = dynamic_cast<CReportTableData*>(item);
  std::vector<std::string> cells;
  for (size_t row = 0; table && row < table->GetColumn(column)->GetData()->GetCount(); ++row)
    cells.push_back(table->GetColumn(column)->GetCellText(row).ToUtf8());
  return cells;
}

}  // namespace conditionstest
