/*
 * Builds the application's default list of report types. Libraries install factories under report
 * type ids, and BuildDefaultReportList walks the fixed table and calls the factory of each row, so
 * the table and not the order of installation decides the order of the list. Factories must
 * therefore be installed before the build.
 */
#include "reports/framework/types/DefaultReportList.h"

#include <map>

#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/framework/types/ReportTypeBase.h"

namespace {

constexpr int kSampleLogReportId = 112;
constexpr uint32_t kCannotMakeTypeId = 1560;
constexpr int kDefaultTypeHubMode = 2;

// A static inside the function exists from the first call on, so a factory can be installed even
// from another file's static initialiser.
std::map<int, TReportTypeFactory>& Factories() {
  static std::map<int, TReportTypeFactory> factories;
  return factories;
}

// The name of type 112 depends on the secured mode at the time of the call, so its table entry is
// bypassed here.
uint32_t NameIdOf(const SDefaultReportRow& row) {
  if (row.reportTypeId == kSampleLogReportId) return IsSecuredMode() ? 3724 : 3313;
  return row.nameId;
}

}  // namespace

// The position of a row is its place in the list, not its id: 113 comes before 105. The row count
// must change with the table, since too few rows would leave zeroed entries at the end.
const std::array<SDefaultReportRow, kDefaultReportRowCount>& DefaultReportRows() {
  static const std::array<SDefaultReportRow, kDefaultReportRowCount> rows = {{
      {u"CSummaryReportType", 100, 306, 6200},
      {u"CIsothermReportType", 102, 313, 5488},
      {u"CBETReportType", 103, 311, 5201},
      {u"CLangmuirReportType", 104, 312, 5131},
      {u"CFreundlichReportType", 113, 324, 7211},
      {u"CTemkinReportType", 114, 325, 7241},
      {u"CTPlotReportType", 105, 314, 5607},
      {u"CAlphaSReportType", 116, 326, 7286},
      {u"CFPlotReportType", 117, 327, 7322},
      {u"CBJHAdReportType", 106, 315, 5221},
      {u"CBJHDesReportType", 107, 316, 5223},
      {u"CDHAdReportType", 120, 331, 7831},
      {u"CDHDesReportType", 121, 332, 7833},
      {u"CHKReportType", 108, 317, 5791},
      {u"CDFTDualModelReportType", 125, 340, 7445},
      {u"CDFTPoreSizeReportType", 118, 328, 7392},
      {u"CDFTSurfaceEnergyReportType", 119, 329, 7393},
      {u"CDiffHysteresisReport", 128, 345, 8876},
      {u"CDubininReportType", 109, 319, 5626},
      {u"CMPMethodReportType", 110, 318, 5951},
      {u"NGasAds::CUDRType", 124, 339, 3043},
      {u"COptionsReportType", 101, 305, 6202},
      {u"CSmpLogReportType", 112, 323, 3313},
      {u"CValidationReportType", 122, 330, 7991},
      {u"CManuIsothermReport", 111, 322, 6481},
  }};
  return rows;
}

void InstallReportTypeFactory(int reportTypeId, TReportTypeFactory factory) {
  // Installing again under the same id replaces the earlier factory. An empty function is kept,
  // but the build treats it as no factory.
  Factories()[reportTypeId] = std::move(factory);
}

void ClearReportTypeFactories() { Factories().clear(); }

bool BuildDefaultReportList(const CFileSpec& settingsFolder, const CStr& programName) {
  CFileSpec spec;
  spec.SetFolder(settingsFolder.GetFullPath());
  spec.SetFileName(programName.Concat(CStr(u".*")));
  spec.SetExtension(CStr(u"SMP"));
  // Each type copies it several times, and a copy parses it again from its full path: parsed once here.
  spec = CFileSpec(spec.GetFullPath());
  auto owned = std::make_unique<CReportListBase>();
  // The plain pointer stays usable after ownership moves to the default list below.
  CReportListBase* list = owned.get();
  list->SetOwnsTypes(true);
  // The list is the default one from the start, so that the types made before a failure stay in it.
  SetDefaultReportList(std::move(owned));
  for (const SDefaultReportRow& row : DefaultReportRows()) {
    const auto factory = Factories().find(row.reportTypeId);
    if (factory == Factories().end() || !factory->second) {
      LogMessage(FormatStr(CStr(u"Report type %1% (%2%) is not built; the default report list goes on without it."),
                           CStr(row.className), row.reportTypeId),
                 kSeverityInfo);
      continue;
    }
    std::unique_ptr<CReportTypeBase> type = factory->second(spec, kDefaultTypeHubMode);
    // Ends the build at once: a null for the third row, for instance, leaves types 100 and 102 in
    // the default list and tries no later row.
    if (!type) {
      ShowMessageBox(FormatId(kCannotMakeTypeId, CStr::CStrFromId(NameIdOf(row))), nullptr, kSeverityNormal);
      return false;
    }
    // The list takes over the released pointer, which relies on SetOwnsTypes(true) above.
    list->Add(type.release());
  }
  return true;
}
