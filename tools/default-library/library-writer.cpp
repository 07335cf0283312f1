// library-writer <table.json> <fluids> <resources> <folder>: writes the adsorptive property files ("*.ADP")
// and the methods ("*.MTH") of the table into the folder through the program's own documents. Each gas takes
// its constants from the table and its compressibility table, saturation curve and liquid molar volumes from
// the equation of state of its fluid file; each method is made as the new-method wizard makes it for the
// table's choices, on the adsorptive files written before it. The folder's attribute cache is removed at the
// end: the program builds its own. Exit 0 when every file was written, 1 otherwise.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "app/editors/GasMethodWizard.h"
#include "app/editors/MethodWizardPlan.h"
#include "app/settings/FeatureFlags.h"
#include "app/settings/OptionKeyTable.h"
#include "app/settings/ProductCapabilityTable.h"
#include "app/startup/ReportTypesSetUp.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/PressureData.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/numbers/UnitSelection.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/AdsorptiveFileChooser.h"
#include "persistence/files/FileManager.h"
#include "platform/fluid/FluidEvaluator.h"
#include "platform/resources/Resources.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/run/SampleReportRunner.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/general/GeneralReportTypes.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/ModelReportTypes.h"
#include "reports/isotherm/SurfaceAreaReportTypes.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "reports/pore/mp/MPReportType.h"
#include "sample/document/GasAdsSample.h"

namespace {

namespace fs = std::filesystem;
namespace plan = NMethodWizardPlan;
using Json = rapidjson::Value;

constexpr double kKPaPerMmHg = 0.1333224;
// cm3 STP per mole: the liquid molar volume over it is the density conversion factor.
constexpr double kStandardMolarVolume = 22414.0;
constexpr int kBjhAdsorptionReport = 106;
constexpr int kBjhDesorptionReport = 107;
constexpr int32_t kCelsiusUnitId = 53;  // of the temperature unit selection
// The pressure of the slope of Z that gives the non-ideality factor, mmHg.
constexpr double kSlopePressure = 1.0;

int Fail(const std::string& why) {
  std::fprintf(stderr, "library-writer: %s\n", why.c_str());
  return 1;
}

CFileSpec Spec(const fs::path& path) { return CFileSpec(CStr::FromUtf8(path.string())); }
CStr Text(const Json& value) { return CStr::FromUtf8(value.GetString()); }

// The values of a [[first, last, step], ...] list of ranges, ascending.
std::vector<double> Ranges(const Json& ranges) {
  std::vector<double> values;
  for (const Json& range : ranges.GetArray()) {
    const double first = range[0].GetDouble(), last = range[1].GetDouble(), step = range[2].GetDouble();
    for (int i = 0;; ++i) {
      const double value = first + i * step;
      if (value > last + 1e-9) break;
      values.push_back(value);
    }
  }
  return values;
}

// The gas model of the fluid file, tabulated: Z over the pressures (mmHg) and temperatures (K), invalid (0)
// where the vapour does not exist; the saturation pressure and the liquid molar volume per temperature.
bool FillCompressibility(const platform::fluid::FluidEvaluator& fluid, const std::vector<double>& pressures,
                         const std::vector<double>& temperatures, int atoms, CGasCompressibilityTable& table) {
  const platform::fluid::FluidEquation& eq = *fluid.Equation();
  CDoubleMatrix z(static_cast<uint32_t>(pressures.size()), static_cast<uint32_t>(temperatures.size()));
  CDoubleArray saturation, liquid;
  for (uint32_t c = 0; c < temperatures.size(); ++c) {
    const double t = temperatures[c];
    const auto sat = t <= eq.criticalTemperature ? fluid.SaturationAtTemperature(t, false) : std::nullopt;
    const double psat = sat ? sat->pressure / kKPaPerMmHg : 0.0;
    saturation.Add(psat);
    liquid.Add(sat && sat->liquidDensity > 0 ? 1000.0 / sat->liquidDensity : 0.0);
    for (uint32_t r = 0; r < pressures.size(); ++r) {
      const double p = pressures[r];
      std::optional<double> value = p == 0 ? 1.0 : fluid.Compressibility(t, p * kKPaPerMmHg);
      if (sat && p >= psat) value.reset();  // no vapour at or above the saturation pressure
      z.SetAt(r, c, value && *value > 0 ? *value : 0.0);
    }
  }
  if (!table.SetGrid(CDoubleArray(pressures), CDoubleArray(temperatures), z)) return false;
  table.GetSaturationPressures() = saturation;
  table.GetLiquidMolarVolumes() = liquid;
  table.SetNumberOfAtoms(atoms);
  table.SetMolarMass(eq.molarMass);
  table.SetCriticalPoint(eq.criticalTemperature, eq.criticalPressure / kKPaPerMmHg);
  table.SetTriplePoint(eq.tripleTemperature, eq.triplePressure / kKPaPerMmHg);
  return true;
}

bool WriteGas(const Json& gas, const std::vector<double>& pressures, const fs::path& fluids, const fs::path& folder) {
  const std::string file = gas["file"].GetString();
  platform::fluid::FluidEvaluator fluid;
  std::string error;
  if (!fluid.Setup((fluids / gas["fluid"].GetString()).string(), error)) {
    std::fprintf(stderr, "library-writer: %s: %s\n", file.c_str(), error.c_str());
    return false;
  }
  const double temperature = gas["analysis_temperature"].GetDouble();
  CGasAdsAdsorptiveData document(Spec(folder / file), kHVIEditing, CAdsorptiveDataSubset::kSubsetType, CStr(u"N2"));
  SAdsorptiveData& r = document.GetProperties();
  r.gasName = Text(gas["name"]);
  r.mnemonic = Text(gas["mnemonic"]);
  r.crossSectionalArea.SetValue(gas["cross_sectional_area"].GetDouble());
  r.molecularWeight.SetValue(gas["molecular_weight"].GetDouble());
  r.hardSphereDiameter = gas["hard_sphere_diameter"].GetDouble();
  r.compressibilityText = CStr::FromUtf8("Equation of state: " + fluid.Equation()->source);
  r.compressibilityCorrection = CAdsorptiveDataSubset::kCompressibilityData;
  CGasCompressibilityTable& table = r.compressibility.GetTable();
  if (!FillCompressibility(fluid, pressures, Ranges(gas["temperatures"]), gas["atoms"].GetInt(), table)) return false;
  // The two factors of the other correction, from the table at the analysis temperature (below the triple
  // point, as krypton at 77 K, the table extrapolates).
  r.nonIdeality.SetValue((1.0 - table.CalcCompressibility(kSlopePressure, temperature)) / kSlopePressure);
  const double volume = table.CalcLiquidMolarVolume(temperature);
  r.nonCondensable = volume > 0 ? 0 : 1;
  if (volume > 0) r.densityConversionFactor.SetValue(volume / kStandardMolarVolume);
  r.psatTable.Clear();
  if (gas.HasMember("po_points")) {
    for (const Json& point : gas["po_points"].GetArray()) r.psatTable.Add(point[0].GetDouble(), point[1].GetDouble());
  } else {
    for (double t : Ranges(gas["po_temperatures"])) {
      const auto sat = fluid.SaturationAtTemperature(t, false);
      if (!sat) return false;
      r.psatTable.Add(sat->pressure / kKPaPerMmHg, t);
    }
  }
  r.spectrumMasses = {IMSMZRatio(static_cast<uint16_t>(gas["mass"].GetInt()))};
  r.spectrumIntensities = {IMSIntensity(static_cast<uint16_t>(9999))};
  return document.SaveAsFile(CFileSpec());
}

uint8_t Choices(const Json& list) {
  uint8_t bits = 0;
  for (const Json& choice : list.GetArray()) bits |= static_cast<uint8_t>(1u << choice.GetInt());
  return bits;
}

bool WriteMethod(const Json& method, const fs::path& folder) {
  const CFileSpec path = Spec(folder / method["file"].GetString());
  const CFileSpec adsorptive = Spec(folder / method["adsorptive"].GetString());
  const CFileSpec nitrogen = Spec(folder / method["backfill"].GetString());
  const int material = method["material"].GetInt();
  const uint8_t choices = Choices(method["choices"]);
  auto document = std::make_unique<CGasAdsMethod>(path, kHVIEditing);
  if (!document->IsLoaded() || !document->HasAllParts()) return false;
  document->SetDescription(Text(method["description"]));
  std::unique_ptr<CAdsorptiveDataSubset> gas = OpenAdsorptiveFile(adsorptive);
  if (!gas) return false;
  const bool krypton = gas->GetGasName().IsEqual(CStr(u"Kr"));
  if (!CGasMethodWizard::WriteDegasTable(*document, material, method["degas_temperature"].GetDouble()) ||
      !CGasMethodWizard::WriteAnalysisConditions(*document, adsorptive, nitrogen, material, choices,
                                                 static_cast<uint16_t>(method["morphology"].GetInt())) ||
      !CGasMethodWizard::WriteReports(*document, material, krypton, choices))
    return false;
  auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(document->GetAnalysisConditions());
  if (!conditions) return false;
  CPoAndTDC& po = conditions->GetPoAndT();
  po.m_bathTemperature = DBathTemp(method["bath_temperature"].GetDouble());
  // Po measured in the Po tube with the analysis gas itself; or computed from the entered bath temperature.
  conditions->GetPsatAdsorptive().CopyPropertiesFrom(*gas);
  if (method.HasMember("po_option")) {
    po.m_poOption = static_cast<uint16_t>(method["po_option"].GetInt());
    po.m_temperatureOption = static_cast<uint16_t>(method["temperature_option"].GetInt());
  }
  if (method.HasMember("points")) {  // the table's own targets, adsorption then desorption, for the wizard's
    CPressureTable& table = conditions->GetPressureTable();
    table.RemoveAll();
    for (const Json& p : method["points"].GetArray()) {
      CPressureData point = CPressureData::CPressureDataValues(0.0, p[0].GetDouble(), 0.0, 0.0, 0);
      point.SetStepPressure(p[0].GetDouble());
      point.SetEquilibrationInterval(static_cast<uint16_t>(p[1].GetInt()));
      table.Add(point);
    }
  }
  // The parts the BJH reports print (their defaults print none): the tabular report and plots.
  if (method.HasMember("bjh_parts")) {
    auto* options = dynamic_cast<CReportOptionsBase*>(document->GetReportOptions());
    CReportListBase* types = options ? options->GetReportList() : nullptr;
    for (int id : {kBjhAdsorptionReport, kBjhDesorptionReport})
      if (auto* bjh = types ? dynamic_cast<CBJHBaseReportType*>(types->FindTypeById(id)) : nullptr)
        for (const Json& part : method["bjh_parts"].GetArray()) bjh->SetPartWord(part.GetInt(), 1);
  }
  // The DFT pore-size report on a shipped model (its identity; the report finds the file in the models folder).
  if (method.HasMember("dft_model")) {
    auto* options = dynamic_cast<CReportOptionsBase*>(document->GetReportOptions());
    CReportListBase* types = options ? options->GetReportList() : nullptr;
    auto* dft = types ? dynamic_cast<CDFTReportType*>(types->FindTypeById(CDFTPoreSizeReportType::kReportTypeId))
                      : nullptr;
    const CDFTModelSpec model(Spec(folder / method["dft_model"].GetString()).GetFullPath());
    if (!dft || !model.m_read) return false;
    dft->GetModel() = model;
    options->SelectReport(CDFTPoreSizeReportType::kReportTypeId);
  }
  return document->SaveAsFile(CFileSpec());
}

std::optional<rapidjson::Document> ReadTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  rapidjson::Document table;
  table.Parse(text.c_str());
  if (table.HasParseError() || !table.IsObject()) return std::nullopt;
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Fail("usage: library-writer <table.json> <fluids> <resources> <folder>");
  const std::optional<rapidjson::Document> table = ReadTable(argv[1]);
  if (!table) return Fail(std::string("the table does not read: ") + argv[1]);
  const fs::path fluids = argv[2], folder = argv[4];
  if (!platform::resources::LoadFolder(argv[3])) return Fail(std::string("no resources in ") + argv[3]);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The methods' degas temperatures are whole degrees Celsius: the wizard cuts them in the display unit.
  GetUnitSelection_AbsTemp()->Select(kCelsiusUnitId);

  platform::win::CreateParams main;
  main.className = platform::win::kPlainWindowClass;
  main.rect = platform::win::Rect{0, 0, 800, 600};
  platform::win::System().SetMainWindow(platform::win::System().CreateWindowEx(main));
  // The model's documents, report types and feature flags as the program sets them up, without its frame or
  // settings.
  COptionKeyTable keys;
  ApplyProductFeatureFlags();
  CreateFileManager(u"K618");
  RegisterProductCapabilities(CStr(u"K618"));
  RegisterGasAdsSubsetTypes();
  InstallReportTypes();
  const fs::path lists = folder / "reportlists";
  fs::create_directories(lists, ec);
  BuildDefaultReportList(Spec(lists / ""), CStr(u"library-writer"));

  std::vector<double> pressures;
  for (const Json& p : (*table)["pressures"].GetArray()) pressures.push_back(p.GetDouble());
  int failures = 0;
  for (const Json& gas : (*table)["gases"].GetArray())
    if (!WriteGas(gas, pressures, fluids, folder)) {
      std::fprintf(stderr, "library-writer: %s was not written\n", gas["file"].GetString());
      ++failures;
    }
  for (const Json& method : (*table)["methods"].GetArray())
    if (!WriteMethod(method, folder)) {
      std::fprintf(stderr, "library-writer: %s was not written\n", method["file"].GetString());
      ++failures;
    }
  DestroyFileManager();
  fs::remove_all(lists, ec);
  // The attribute cache (and its journal) the saves left.
  std::vector<fs::path> caches;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().rfind("HVLDIR.DB3", 0) == 0) caches.push_back(entry.path());
  for (const fs::path& cache : caches) fs::remove(cache, ec);
  return failures == 0 ? 0 : 1;
}
