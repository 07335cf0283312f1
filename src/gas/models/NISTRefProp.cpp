/*
 * Answers property queries for named fluids from one evaluator that holds a single fluid at a
 * time. Construction lists the fluid files first, since SetupFluid finds a file only through that
 * list. Every query then calls SetupFluid with its own stem, so callers may mix gases freely but
 * share the evaluator's state, and each change of gas costs a new setup. Pressures are converted
 * to kPa on the way in and back to mmHg on the way out.
 */
#include "gas/models/NISTRefProp.h"

#include <optional>

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/UnitSelection.h"
#include "platform/fluid/FluidEvaluator.h"
#include "platform/fluid/FluidFile.h"
#include "platform/os/files/FolderListing.h"

namespace {

// kPa per mmHg: the "kPa" choice of the gas-pressure unit type.
double KPaPerMmHg() {
  // Computed on first use and kept; multiplying by it turns 760 mmHg into about 101.325 kPa, and
  // dividing turns it back.
  static const double factor = GetUT_GasPressure().ToDisplayWith(1.0, {{GetUnitSelection_GasPressure(), 32}});
  return factor;
}

// The settings directory's "fluids/" folder; empty without settings.
std::optional<CFileSpec> FluidsFolder() {
  const CDefaults* defaults = GetDefaults();
  if (!defaults) return {};
  CFileSpec folder = defaults->GetSettingsDirectory();
  if (folder.GetFolder().IsEmpty()) return {};
  folder.SetPath(folder.GetFolder() + CStr(u"fluids/"));
  return folder;
}

bool HasFluidExtension(const std::string& name) {
  // More than four characters are required, so a bare ".fld" is refused and the stem cut off later
  // has at least one character.
  if (name.size() <= 4 || name[name.size() - 4] != '.') return false;
  for (size_t i = 0; i < 3; ++i) {
    const char c = name[name.size() - 3 + i];
    // Setting bit 0x20 lowers an ASCII capital, so "N2.FLD" matches as well as "N2.fld".
    if ((c | 0x20) != "fld"[i]) return false;
  }
  return true;
}

}  // namespace

CNISTRefProp::CNISTRefProp() {
  // Without the folder m_library stays null, which is the state the other methods test for. This
  // is decided once per object, while IsRefPropAvailable looks at the folder again on each call.
  if (!IsRefPropAvailable()) return;
  m_library = std::make_unique<platform::fluid::FluidEvaluator>();
  ListFluids();
  SetupFluid(CStr(u"N2"));
}

CNISTRefProp::~CNISTRefProp() = default;

bool CNISTRefProp::ListFluids() {
  if (!m_library) return false;
  const auto folder = FluidsFolder();
  if (!folder || !folder->FolderExists()) return false;
  const std::string path = folder->GetFolder().ToUtf8();
  std::vector<std::string> names;
  platform::ListFolder(path, names);
  for (const std::string& name : names) {
    if (!HasFluidExtension(name)) continue;
    const std::string file = path + name;
    const auto formula = platform::fluid::ReadFluidFormula(file);
    // A file whose formula can't be read is left out of the list, so it can't be found or set up
    // later.
    if (!formula) continue;
    m_fluids.push_back({CStr::FromUtf8(*formula), CStr::FromUtf8(name.substr(0, name.size() - 4)), file});
  }
  return !m_fluids.empty();
}

void CNISTRefProp::SetupFluid(const CStr& stem) {
  if (!m_library) return;
  if (stem.CompareNoCase(m_currentFluid) == 0) return;
  // The stem is recorded before the search, so an unknown or refused fluid is tried and logged
  // once, not on every query in a row. The evaluator is cleared first so that the previous fluid
  // can't answer for the new one.
  m_currentFluid = stem;
  m_library->Clear();
  for (const SFluidFile& fluid : m_fluids) {
    if (fluid.stem.CompareNoCase(stem) != 0) continue;
    std::string error;
    if (!m_library->Setup(fluid.path, error))
      LogMessage(CStr::FromUtf8("Fluid file refused: " + error), kSeverityNormal);
    return;
  }
}

void CNISTRefProp::GetFluidInfo(const CStr& stem, double& molarMass, double& tripleTemperature,
                                double& criticalTemperature, double& criticalPressure) {
  SetupFluid(stem);
  const platform::fluid::FluidEquation* equation = m_library ? m_library->Equation() : nullptr;
  if (!equation) return;
  molarMass = equation->molarMass;
  tripleTemperature = equation->tripleTemperature;
  criticalTemperature = equation->criticalTemperature;
  criticalPressure = equation->criticalPressure / KPaPerMmHg();
}

double CNISTRefProp::CalcZ(const CStr& stem, double pressure, double temperature) {
  SetupFluid(stem);
  // Keeps zero and negative temperatures from the evaluator; -1 marks failure, since a usable Z is
  // positive.
  if (!m_library || temperature <= 1e-9) return -1;
  const auto z = m_library->Compressibility(temperature, pressure * KPaPerMmHg());
  return z && *z > 0 ? *z : -1;
}

bool CNISTRefProp::CalcSaturationPressureAt(const CStr& stem, double temperature, double& pressure,
                                            double& liquidMolarVolume, bool solid) {
  SetupFluid(stem);
  if (!m_library) return false;
  const auto point = m_library->SaturationAtTemperature(temperature, solid);
  if (!point) return false;
  pressure = point->pressure / KPaPerMmHg();
  // Turns moles per litre into cm3 per mole: a density of 28.8 gives about 34.7. A density that
  // isn't positive gives 0, though the call still succeeds with its pressure.
  liquidMolarVolume = point->liquidDensity > 0 ? 1000 / point->liquidDensity : 0;
  return true;
}

bool CNISTRefProp::CalcSaturationTemperatureAt(const CStr& stem, double& temperature, double pressure, bool solid) {
  SetupFluid(stem);
  if (!m_library) return false;
  const auto point = m_library->SaturationAtPressure(pressure * KPaPerMmHg(), solid);
  if (!point) return false;
  temperature = point->temperature;
  return true;
}

CStr CNISTRefProp::FindFluidFile(const CStr& gasName) const {
  for (const SFluidFile& fluid : m_fluids) {
    // Formula and stem are tested together for each entry, so list order decides: an earlier stem
    // match wins over a later formula match.
    if (fluid.formula.CompareNoCase(gasName) == 0 || fluid.stem.CompareNoCase(gasName) == 0) return fluid.stem;
  }
  return CStr();
}

bool IsRefPropAvailable() {
  const auto folder = FluidsFolder();
  return folder && folder->FolderExists();
}

CNISTRefProp& GetRefProp() {
  static CNISTRefProp binding;
  return binding;
}

CStr FindFluidFile(const CStr& gasName) { return GetRefProp().FindFluidFile(gasName); }

CStr GetFluidLibraryVersionText() { return CStr::FromUtf8(platform::fluid::FluidEvaluator::VersionText()); }
