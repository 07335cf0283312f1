// An ordered list of report types; the default list owns its types, a shallow copy never does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reports/framework/types/ReportListFace.h"

class CCoordSubset;
class CReportTypeBase;

class CReportListBase : public CReportListFace {
 public:
  CReportListBase() = default;
  ~CReportListBase() override { Clear(); }

  int GetCount() const override { return static_cast<int>(m_types.size()); }
  CReportTypeBase* GetTypeAt(int index) const;
  CReportTypeFace* GetAt(int index) const override;
  int IndexOfReportTypeId(int id) const override;
  CReportTypeFace* FindByReportTypeId(int id) const override;
  CReportTypeBase* FindTypeById(int id) const { return GetTypeAt(IndexOfReportTypeId(id)); }
  bool RemoveAt(int index) override;
  std::unique_ptr<CReportListFace> Clone() const override { return CloneShallow(); }

  bool Add(CReportTypeBase* type);
  void Clear();
  void SetOwnsTypes(bool owns) { m_ownsTypes = owns; }
  bool OwnsTypes() const { return m_ownsTypes; }
  std::unique_ptr<CReportListBase> CloneShallow() const;
  // One new owned instance of every type of the source, in order, inside the owner.
  void FillFrom(const CReportListBase& source, CCoordSubset* owner);
  void ResetAllToDefaults();

 private:
  std::vector<CReportTypeBase*> m_types;
  bool m_ownsTypes = false;
};
