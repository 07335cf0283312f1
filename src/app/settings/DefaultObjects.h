// CDefaultObjects: the file subsystem's default report lists (one per report-bearing subset type, the
// first one given kept) and default objects (the default sample first, then any further ones, each in
// its own file in the settings folder), and the questions answered from them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "reports/framework/types/ReportListFace.h"

class CCoordSubset;

class CDefaultObjects {
 public:
  // Makes an object on the file in the open mode; null when there is none (more).
  using ObjectMaker = std::function<std::unique_ptr<CCoordSubset>(const CFileSpec& file, int mode)>;
  static constexpr int kOpenMode = 3;

  CDefaultObjects();
  ~CDefaultObjects();
  CDefaultObjects(const CDefaultObjects&) = delete;
  CDefaultObjects& operator=(const CDefaultObjects&) = delete;

  // Stores the list under the type unless one is stored already (the new one is then dropped: false).
  bool AddDefaultReportList(uint16_t type, std::unique_ptr<CReportListFace> list);
  CReportListFace* GetDefaultReportList(uint16_t type) const;

  // The default sample on its file and the extra objects the second maker gives until it gives none;
  // a missing file is written first. Each loaded object is registered with the file manager under its
  // subset type; at the first one missing or not loaded, it and every later one are dropped: false.
  bool LoadDefaultObjects(const CFileSpec& defaultSampleFile, const ObjectMaker& makeDefaultSample,
                          const ObjectMaker& makeExtraObject);
  // The object of the type; type 0 and types without one give the default sample.
  CCoordSubset* GetDefaultObjectForType(uint16_t type) const;
  // The type of the object whose file is the file; 0 when none.
  uint16_t FindDefaultObjectType(const CFileSpec& file) const;
  // Attribute 0 of the type's object's file, or attribute 8 when that is empty.
  CStr GetModelText(uint16_t type) const;
  // For every object in type order, the free-name search of its type on a copy of the file spec.
  void ApplyDefaultsForFile(const CFileSpec& file,
                            const std::function<void(CFileSpec& spec, uint16_t type)>& search) const;

  CCoordSubset* GetDefaultSample() const { return m_defaultSample; }

 private:
  std::map<uint16_t, std::unique_ptr<CReportListFace>> m_reportLists;
  std::map<uint16_t, std::unique_ptr<CCoordSubset>> m_objects;
  CCoordSubset* m_defaultSample = nullptr;
};
