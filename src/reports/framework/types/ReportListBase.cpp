/*
 * Holds report types as raw pointers in order and finds them by position or id. The ownership flag
 * decides whether RemoveAt and Clear delete the objects or just forget them.
 */
#include "reports/framework/types/ReportListBase.h"

#include "reports/framework/types/ReportTypeBase.h"

CReportTypeBase* CReportListBase::GetTypeAt(int index) const {
  return index >= 0 && index < GetCount() ? m_types[static_cast<size_t>(index)] : nullptr;
}

CReportTypeFace* CReportListBase::GetAt(int index) const { return GetTypeAt(index); }

int CReportListBase::IndexOfReportTypeId(int id) const {
  // Ids are compared by their low 16 bits, and the first match wins.
  for (size_t i = 0; i < m_types.size(); ++i)
    if (m_types[i] && static_cast<uint16_t>(m_types[i]->GetReportTypeId()) == static_cast<uint16_t>(id))
      return static_cast<int>(i);
  return -1;
}

CReportTypeFace* CReportListBase::FindByReportTypeId(int id) const { return FindTypeById(id); }

bool CReportListBase::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return false;
  CReportTypeBase* type = m_types[static_cast<size_t>(index)];
  m_types.erase(m_types.begin() + index);
  if (m_ownsTypes) delete type;
  return true;
}

bool CReportListBase::Add(CReportTypeBase* type) {
  m_types.push_back(type);
  return true;
}

void CReportListBase::Clear() {
  if (m_ownsTypes)
    for (CReportTypeBase* type : m_types) delete type;
  m_types.clear();
}

std::unique_ptr<CReportListBase> CReportListBase::CloneShallow() const {
  auto copy = std::make_unique<CReportListBase>();
  // Null entries are dropped, so positions in the copy can differ; the copy keeps the default of
  // not owning.
  for (CReportTypeBase* type : m_types)
    if (type) copy->m_types.push_back(type);
  return copy;
}

void CReportListBase::FillFrom(const CReportListBase& source, CCoordSubset* owner) {
  // Clear must run before the flag is set, or types that were merely borrowed would be deleted.
  Clear();
  m_ownsTypes = true;
  // Null entries and types that yield no new instance are left out.
  for (CReportTypeBase* type : source.m_types)
    if (type)
      if (CReportTypeBase* fresh = type->CreateInOwner(owner)) m_types.push_back(fresh);
}

void CReportListBase::ResetAllToDefaults() {
  for (CReportTypeBase* type : m_types)
    if (type) type->SetDefaults();
}
