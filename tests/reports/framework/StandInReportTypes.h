// Report types that stand in for the real ones in the framework tests: an id, a subset type, an
// option key, a number of parts and whether they initialise; their record is one 16-bit value.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings/OptionKeyTable.h"
#include "foundation/text/Format.h"
#include "foundation/text/Str.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/framework/types/ReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/document/GasAdsSample.h"

namespace frameworktest {

struct SStandIn {
  int id = 102;
  uint16_t subsetType = 313;
  int32_t optionKey = 0;
  uint16_t parts = 1;
  bool initialises = true;
  const char16_t* name = u"Stand-in";
  int checks = 0;  // the report-type id a validation stand-in checks
  bool failsValidation = false;
  uint32_t editorKey = 0;  // 0: the type's options template id
};

class CStandInReportType : public CReportType {
 public:
  CStandInReportType(CCoordSubset* owner, const SStandIn& behaviour)
      : CReportType(owner, behaviour.optionKey), m_behaviour(behaviour) {
    CStandInReportType::SetDefaults();
  }

  uint16_t GetSubsetType() const override { return m_behaviour.subsetType; }
  void SetDefaults() override { m_value = 7; }
  void SerializeMembers(CDataArchive& archive, uint8_t /*version*/) override { archive.Transfer(m_value); }
  int GetReportTypeId() const override { return m_behaviour.id; }
  uint32_t GetEditorKey() const override { return m_behaviour.editorKey; }
  CStr GetTypeKey() const override { return u"StandInReportType"; }
  CStr GetDisplayName() const override { return m_behaviour.name; }
  uint16_t GetPartCount() const override { return m_behaviour.parts; }
  bool ChecksReportType(int id) const override { return id == m_behaviour.checks; }
  bool FailsValidation(const GADList& /*list*/) const override { return m_behaviour.failsValidation; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override {
    return new CStandInReportType(owner, m_behaviour);
  }
  bool DoInitReport(const GADList& list, uint16_t instances) override {
    ClearErrors();
    m_instances = instances;
    m_dataSets = list.GetCount();
    if (!m_behaviour.initialises) AddError(u"1011-  The stand-in cannot report.");
    return m_behaviour.initialises;
  }
  CReportDataItemBase* EmitPart(int part, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override {
    if (!m_behaviour.initialises) return BuildErrorReportItem(page, after);
    // The part's title above the default part, so that printed pages show which part they hold.
    CStr title;
    GetPartName(title, part);
    CReportTextData* text = page.AddTextItem();
    text->SetText(FormatStr(CStr(u"Part: %1%"), title));
    text->SetRect(SItemRect{75, 0, 775, 25}, false);
    if (after) text->AnchorTo(after, 6);
    return CReportType::EmitPart(part, page, list, text);
  }

  uint16_t m_value = 7;
  uint16_t m_instances = 0;
  uint32_t m_dataSets = 0;

 private:
  SStandIn m_behaviour;
};

// A default list of the stand-ins, owning them.
inline std::unique_ptr<CReportListBase> MakeStandInList(const std::vector<SStandIn>& types) {
  auto list = std::make_unique<CReportListBase>();
  list->SetOwnsTypes(true);
  for (const SStandIn& type : types) list->Add(new CStandInReportType(nullptr, type));
  return list;
}

// The types the options tests use: the options report (101), isotherm (102), BET (103), Langmuir (104).
inline std::vector<SStandIn> CommonStandIns() {
  return {{101, 305, 0, 1, true, u"Options"},
          {102, 313, 0, 2, true, u"Isotherm"},
          {103, 311, 0, 1, true, u"BET"},
          {104, 312, 1, 1, true, u"Langmuir"}};
}

// The ground of the tests that make sample documents: feature flags 0 and 1 on as the model set-up
// sets them, a file manager and the documents' subset types; the default report list is the test's.
class CSampleDocumentsScope {
 public:
  CSampleDocumentsScope() {
    m_keys.SetFlag(0, 1);
    m_keys.SetFlag(1, 1);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
  }
  ~CSampleDocumentsScope() {
    ClearSubsetTypeRegistry();
    SetDefaultReportList(nullptr);
    DestroyFileManager();
  }
  CSampleDocumentsScope(const CSampleDocumentsScope&) = delete;
  CSampleDocumentsScope& operator=(const CSampleDocumentsScope&) = delete;

 private:
  COptionKeyTable m_keys;
};

// A record read from the bytes; whether it read.
template <typename T>
bool ReadRecord(T& record, const std::string& bytes) {
  std::istringstream in(bytes);
  return record.Read(in);
}

// The bytes a record writes; "write failed" when it cannot.
template <typename T>
std::string WriteRecord(T& record) {
  std::ostringstream out;
  return record.Write(out) ? out.str() : std::string("write failed");
}

inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(ALDRANE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace frameworktest
