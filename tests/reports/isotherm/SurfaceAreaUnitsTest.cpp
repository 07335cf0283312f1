// The surface-area and comparison reports in the display units: every result row, table column and
// axis title the five types emit for the model isotherms shows its value converted once, with its
// unit label, in mmHg and cm³/g STP and in kPa and mmol/g.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/alphas/AlphaSReportType.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/fplot/FPlotReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"
#include "reports/isotherm/tplot/TPlotReportType.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "sample/document/GasAdsSample.h"
#include "SurfaceAreaRunTest.h"

namespace surfunits_test {

// NIST SP 811: 1 mmHg = 0.1333224 kPa; 1 cm³ STP = 1/22.414 mmol.
constexpr double kKPaPerMmHg = 0.1333224;
constexpr double kMmolPerCm3 = 1.0 / 22.414;
// The program's amount factor, 1/22.4141, lies 4.5 ppm from the one above: 5 ppm of slack per
// power of the amount unit.
constexpr double kAmountSlack = 5e-6;

constexpr double kSigma = 0.162;
constexpr double kDensity = 0.0015468;
// m²/g per cm³/g STP of monolayer: σ in nm², 6.02214129e23 molecules in 22414 cm³ STP.
constexpr double kAreaPerQm = kSigma * 6.02214129e23 / 2.2414e22;

// What a quantity's value is made of: powers of the pressure and amount units, or a fixed unit.
enum EDimension { kFixed, kAmount, kPerAmount, kPressure, kPerPressure, kPressurePerAmount, kAmountPerLength };

// The pressure symbol a title may carry: none, P (or p), Po/P (or p°/p).
enum ESymbol { kNoSymbol, kPressureSymbol, kInverseSymbol };

struct SDisplayUnits {
  const char* name;
  int32_t pressureId, amountId, symbolId;
  double pressureFactor, amountFactor;
  const char* labels[7];  // kFixed takes the case's own
  const char* symbols[3];
};

// Units, symbol id and factors; labels by dimension; symbols by ESymbol.
const SDisplayUnits kMmHgCm3{
    "mmHg, cm³/g STP, P/Po",
    34,
    27,
    38,
    1.0,
    1.0,
    {"", "cm³/g STP", "g/cm³ STP", "mmHg", "1/mmHg", "mmHg·g/cm³ STP", "cm³/g STP/Å"},
    {"", "P", "Po/P"},
};
const SDisplayUnits kKPaMmol{
    "kPa, mmol/g, p/p°",
    32,
    26,
    39,
    kKPaPerMmHg,
    kMmolPerCm3,
    {"", "mmol/g", "g/mmol", "kPa", "1/kPa", "kPa·g/mmol", "mmol/g/Å"},
    {"", "p", "p°/p"},
};

struct SPowers {
  int pressure, amount;
};
constexpr SPowers kPowers[] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, -1}, {0, 1}};

double Factor(const SDisplayUnits& units, EDimension d) {
  return std::pow(units.pressureFactor, kPowers[d].pressure) * std::pow(units.amountFactor, kPowers[d].amount);
}

std::string Label(const SDisplayUnits& units, EDimension d, const char* fixed) {
  return d == kFixed ? std::string(fixed ? fixed : "") : std::string(units.labels[d]);
}

// Selects the units (lengths in ångström) for its life, then restores the user's.
class CDisplayUnitsScope {
 public:
  explicit CDisplayUnitsScope(const SDisplayUnits& units) {
    for (size_t i = 0; i < 4; ++i) m_saved[i] = Selections()[i]->GetSelectedId();
    Select({units.pressureId, units.amountId, units.symbolId, 1});
  }
  ~CDisplayUnitsScope() { Select(m_saved); }
  CDisplayUnitsScope(const CDisplayUnitsScope&) = delete;
  CDisplayUnitsScope& operator=(const CDisplayUnitsScope&) = delete;

 private:
  static std::array<std::shared_ptr<CUnitSelection>, 4> Selections() {
    return {GetUnitSelection_GasPressure(), GetUnitSelection_GasAdsorbed(), GetUnitSelection_GasPressureSym(),
            GetUnitSelection_Length()};
  }
  static void Select(const std::array<int32_t, 4>& ids) {
    for (size_t i = 0; i < 4; ++i) Selections()[i]->Select(ids[i]);
    NotifyUnitSelectionChanged();
  }
  std::array<int32_t, 4> m_saved{};
};

// What the parts of a run show, as texts: label/value rows by label, column cells by heading (with
// its unit), axis titles (with their units).
struct SEmitted {
  std::map<std::string, std::string> rows;
  std::map<std::string, std::vector<std::string>> columns;
  std::vector<std::string> axes;
};

// Every part of the run on a page of its own, as the report run emits them.
SEmitted EmitAll(CReportType& type, const GADList& list) {
  SEmitted out;
  for (int part = 0; part < type.GetPartCount(); ++part) {
    CReportPageData page(u"p");
    type.EmitPart(part, page, list, nullptr);
    for (const auto& item : page.GetItems()) {
      if (const auto* table = dynamic_cast<const CReportTableData*>(item.get())) {
        if (table->IsOptionTable()) {
          const auto labels = table->GetColumn(0);
          const auto values = table->GetColumn(1);
          for (size_t row = 0; row < labels->GetData()->GetCount(); ++row)
            out.rows[labels->GetCellText(row).ToUtf8()] = values->GetCellText(row).ToUtf8();
          continue;
        }
        for (const auto& column : table->GetColumns()) {
          auto& cells = out.columns[column->GetHeadingText(true).ToUtf8()];
          for (size_t row = 0; row < column->GetData()->GetCount(); ++row)
            cells.push_back(column->GetCellText(row).ToUtf8());
        }
      } else if (const auto* graph = dynamic_cast<const CReportGraphData*>(item.get())) {
        for (const auto& [id, axis] : graph->GetAxes()) out.axes.push_back(axis->GetTitleText(true).ToUtf8());
      }
    }
  }
  return out;
}

// A shown value: its number, its decimals and the unit text after it ("v", "v unit" or
// "v ± e unit").
struct SShown {
  double value = std::nan("");
  int decimals = 0;
  std::string unit;
};

SShown Parse(const std::string& text) {
  SShown shown;
  std::istringstream in(text);
  std::string number;
  in >> number;
  try {
    shown.value = std::stod(number);
  } catch (...) {
    return shown;
  }
  const size_t point = number.find('.');
  shown.decimals = point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
  std::string word;
  std::string rest;
  if (in >> word) {
    if (word == "±") {
      in >> word;  // the error
      word.clear();
    }
    rest = word;
    while (in >> word) rest += (rest.empty() ? "" : " ") + word;
  }
  shown.unit = rest;
  return shown;
}

// The value shown matches the expected one within its last decimal (and the amount factor's slack).
::testing::AssertionResult Shows(const std::string& text, double expected, EDimension d) {
  const SShown shown = Parse(text);
  const double tolerance =
      0.5 * std::pow(10.0, -shown.decimals) + kAmountSlack * std::abs(kPowers[d].amount) * std::fabs(expected) + 1e-12;
  if (std::fabs(shown.value - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" is not " << expected << " (within " << tolerance << ")";
}

// The models' own constants and points, in mmHg and cm³/g STP.
namespace bet {
constexpr double kQm = 100.0, kC = 150.0;
constexpr double kArea = kQm * kAreaPerQm;
double Q(double x) { return kC * kQm * x / ((1 - x) * (1 + (kC - 1) * x)); }
double Transform(double x) { return x / (Q(x) * (1 - x)); }
}  // namespace bet
namespace langmuir {
constexpr double kQm = 50.0, kB = 0.01;
constexpr double kArea = kQm * kAreaPerQm;
double Q(double p) { return kQm * kB * p / (1 + kB * p); }
}  // namespace langmuir
namespace tplot {
double Thickness(double x) { return std::sqrt(13.99 / (0.034 - std::log10(x))); }
double Q(double x) { return 30.0 + 12.0 * Thickness(x); }
}  // namespace tplot
namespace alphas {
double Alpha(double x) { return 2.5 * x; }
double Q(double x) { return 3.0 * Alpha(x) + 5.0; }
}  // namespace alphas
namespace fplot {
double Reference(double x) { return 10.0 + 50.0 * x; }
}  // namespace fplot

enum EModel { kBet, kLangmuir, kLangmuirReportPressures, kTPlot, kAlphaS, kFPlot, kModelCount };
const char* const kModelNames[] = {"BET", "Langmuir", "Langmuir, report pressures", "t-plot", "alpha-s", "f-plot"};

struct SRowCase {
  EModel model;
  uint32_t label;
  double value;  // mmHg, cm³/g STP
  EDimension dimension;
  const char* fixedUnit = nullptr;
};

const SRowCase kRowCases[] = {
    {kBet, 5171, bet::kArea, kFixed, "m²/g"},
    {kBet, 5174, (bet::kC - 1) / (bet::kC * bet::kQm), kPerAmount},
    {kBet, 5175, 1 / (bet::kC * bet::kQm), kPerAmount},
    {kBet, 5176, bet::kC, kFixed},
    {kBet, 5177, bet::kQm, kAmount},
    {kBet, 5180, 1.0, kFixed},
    {kLangmuir, 5101, langmuir::kArea, kFixed, "m²/g"},
    {kLangmuir, 5104, 1 / langmuir::kQm, kPerAmount},
    {kLangmuir, 5105, 1 / (langmuir::kB * langmuir::kQm), kPressurePerAmount},
    {kLangmuir, 5106, langmuir::kB, kPerPressure},
    {kLangmuir, 5177, langmuir::kQm, kAmount},
    {kTPlot, 5543, 30.0 * kDensity, kFixed, "cm³/g"},
    {kTPlot, 5545, 12.0 * kDensity * 1e4, kFixed, "m²/g"},
    {kTPlot, 5550, 12.0, kAmountPerLength},
    {kTPlot, 5551, 30.0, kAmount},
    {kAlphaS, 7304, 3.0, kAmount},
    {kAlphaS, 7305, 5.0, kAmount},
    {kAlphaS, 8154, 5.0 * kDensity, kFixed, "cm³/g"},
};

// A column's value at a row, from the row's index and the relative pressure in the row (NaN for a
// table without one).
using TColumnValue = double (*)(size_t row, double x);

struct SColumnCase {
  EModel model;
  uint32_t heading;
  EDimension dimension;
  uint32_t relativeHeading;  // the table's relative-pressure column, 0 for none
  TColumnValue value;
  ESymbol symbol = kNoSymbol;
};

const SColumnCase kColumnCases[] = {
    {kBet, 5184, kAmount, 5183, [](size_t, double x) { return bet::Q(x); }},
    {kBet, 5185, kPerAmount, 5183, [](size_t, double x) { return bet::Transform(x); }, kInverseSymbol},
    {kLangmuir, 5114, kPressure, 0, [](size_t row, double) { return 10.0 * static_cast<double>(row + 1); }},
    {kLangmuir, 5115, kAmount, 0, [](size_t row, double) { return langmuir::Q(10.0 * static_cast<double>(row + 1)); }},
    {kLangmuir, 5116, kPressurePerAmount, 0,
     [](size_t row, double) {
       const double p = 10.0 * static_cast<double>(row + 1);
       return p / langmuir::Q(p);
     },
     kPressureSymbol},
    // The default report pressures, 38 to 228 mmHg.
    {kLangmuirReportPressures, 5114, kPressure, 0,
     [](size_t row, double) { return 38.0 * static_cast<double>(row + 1); }},
    {kTPlot, 5567, kAmount, 5565, [](size_t, double x) { return tplot::Q(x); }},
    {kAlphaS, 7302, kAmount, 7293, [](size_t, double x) { return alphas::Q(x); }},
    {kFPlot, 7331, kAmount, 7330, [](size_t, double x) { return 1.7 * fplot::Reference(x); }},
    {kFPlot, 7340, kAmount, 7330, [](size_t, double x) { return fplot::Reference(x); }},
    {kFPlot, 7341, kFixed, 7330, [](size_t, double) { return 1.7; }},
};

struct SAxisCase {
  EModel model;
  uint32_t title;  // 0: the title is the unit label alone
  EDimension dimension;
  ESymbol symbol = kNoSymbol;
};

const SAxisCase kAxisCases[] = {
    {kBet, 5206, kPerAmount, kInverseSymbol},
    {kBet, 0, kAmount},
    {kLangmuir, 5114, kPressure},
    {kLangmuir, 5136, kPressurePerAmount, kPressureSymbol},
    {kLangmuir, 5502, kAmount},
    {kTPlot, 5614, kAmount},
    {kAlphaS, 7292, kAmount},
    {kFPlot, 7326, kFixed},
};

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// A heading or title: the text with the unit label (and the pressure symbol), or the text alone for
// a fixed unit.
std::string Titled(uint32_t id, const std::string& unit, const char* symbol = "") {
  if (id == 0) return unit;
  return (unit.empty() ? Text(id) : FormatId(id, CStr::FromUtf8(unit), CStr::FromUtf8(symbol))).ToUtf8();
}

class SurfaceAreaUnitsTest : public TSurfaceAreaRunTest<CBETReportType> {
 protected:
  SurfaceAreaUnitsTest() : TSurfaceAreaRunTest<CBETReportType>("surfunits-") {}
  void AddTypes(CReportListBase& list) override {
    list.Add(new CBETReportType(nullptr));
    list.Add(new CLangmuirReportType(nullptr));
    list.Add(new CTPlotReportType(nullptr));
    list.Add(new CAlphaSReportType(nullptr));
    list.Add(new CFPlotReportType(nullptr));
  }
  template <typename U>
  U& TypeOf(CGasAdsSample& sample) const {
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
    return *dynamic_cast<U*>(options->GetReportList()->FindTypeById(U::kReportTypeId));
  }
  // Relative pressures 0.02, 0.04, ... 0.8 (BET: 0.01 ... 0.5) with the model's quantities.
  CGasAdsSample& AddModel(const std::string& name, double step, int count, double (*q)(double)) {
    m_list.RemoveAll();
    std::vector<double> xs;
    std::vector<double> qs;
    for (int k = 1; k <= count; ++k) {
      xs.push_back(step * k);
      qs.push_back(q(step * k));
    }
    CGasAdsSample& sample = AddSample(name, xs, qs);
    LastRecord().m_crossSectionalArea = kSigma;
    LastRecord().m_densityConversionFactor = kDensity;
    return sample;
  }
  template <typename U>
  void Run(U& type, std::vector<SEmitted>& out, EModel model) {
    ASSERT_TRUE(type.DoInitReport(m_list, 1)) << kModelNames[model];
    out[model] = EmitAll(type, m_list);
  }

  // Each model through its type, every part shown; the tag starts the sample names.
  std::vector<SEmitted> RunModels(const std::string& tag) {
    std::vector<SEmitted> out(kModelCount);
    {
      auto& type = TypeOf<CBETReportType>(AddModel(tag + "BET.SMP", 0.01, 50, bet::Q));
      type.GetPressureRange().Set(0.0, 1.0, 1);
      type.SetFitRange(0.01, 0.5);
      type.SetPart(CBETReportType::ShowIsothermPlot, 1);
      Run(type, out, kBet);
    }
    {
      m_list.RemoveAll();
      std::vector<double> ps;
      std::vector<double> qs;
      for (int k = 1; k <= 70; ++k) {
        ps.push_back(10.0 * k);
        qs.push_back(langmuir::Q(10.0 * k));
      }
      CGasAdsSample& sample = AddSample(tag + "L.SMP", ps, qs, false);
      LastRecord().m_crossSectionalArea = kSigma;
      auto& type = TypeOf<CLangmuirReportType>(sample);
      type.SetShowIsothermPlot(1);
      Run(type, out, kLangmuir);
      type.SetUseReportPressures(1);
      Run(type, out, kLangmuirReportPressures);
    }
    {
      auto& type = TypeOf<CTPlotReportType>(AddModel(tag + "TPLOT.SMP", 0.02, 40, tplot::Q));
      type.SetAreaSource(CTPlotReportType::kEnteredArea);
      type.GetEnteredArea().SetValue(500.0);
      Run(type, out, kTPlot);
    }
    {
      auto& type = TypeOf<CAlphaSReportType>(AddModel(tag + "ALPHAS.SMP", 0.02, 40, alphas::Q));
      type.GetReferencePoints().clear();
      for (int k = 2; k <= 45; ++k) type.GetReferencePoints().emplace_back(0.02 * k, alphas::Alpha(0.02 * k));
      type.SetFitRange(0.5, 1.5);
      Run(type, out, kAlphaS);
    }
    {
      auto& type = TypeOf<CFPlotReportType>(
          AddModel(tag + "FPLOT.SMP", 0.02, 40, [](double x) { return 1.7 * fplot::Reference(x); }));
      type.GetReferencePoints().clear();
      for (int k = 2; k <= 35; ++k) type.GetReferencePoints().emplace_back(0.02 * k, fplot::Reference(0.02 * k));
      type.SetReferenceFile(Path("REF.SMP"));
      Run(type, out, kFPlot);
    }
    return out;
  }
};

TEST_F(SurfaceAreaUnitsTest, RowsColumnsAndAxesShowTheDisplayUnits) {
  for (const SDisplayUnits* units : {&kMmHgCm3, &kKPaMmol}) {
    SCOPED_TRACE(units->name);
    CDisplayUnitsScope scope(*units);
    const std::vector<SEmitted> emitted = RunModels(std::to_string(units->amountId));
    ASSERT_FALSE(HasFatalFailure());

    for (const SRowCase& c : kRowCases) {
      const std::string label = Text(c.label).ToUtf8();
      const auto& rows = emitted[c.model].rows;
      const auto row = rows.find(label);
      if (row == rows.end()) {
        ADD_FAILURE() << kModelNames[c.model] << ": no row " << label;
        continue;
      }
      EXPECT_TRUE(Shows(row->second, c.value * Factor(*units, c.dimension), c.dimension))
          << kModelNames[c.model] << ", " << label;
      EXPECT_EQ(Parse(row->second).unit, Label(*units, c.dimension, c.fixedUnit))
          << kModelNames[c.model] << ", " << label;
    }

    const std::string relative = DPressureRel::Definition().units.GetLabel().ToUtf8();
    for (const SColumnCase& c : kColumnCases) {
      const auto& columns = emitted[c.model].columns;
      const std::string heading = Titled(c.heading, Label(*units, c.dimension, nullptr), units->symbols[c.symbol]);
      EXPECT_NE(heading.find(units->symbols[c.symbol]), std::string::npos) << heading << " lacks the symbol";
      const auto column = columns.find(heading);
      if (column == columns.end() || column->second.empty()) {
        ADD_FAILURE() << kModelNames[c.model] << ": no column " << heading;
        continue;
      }
      const std::vector<std::string>& cells = column->second;
      const std::vector<std::string>* xs = nullptr;
      if (c.relativeHeading != 0) {
        const auto found = columns.find(Titled(c.relativeHeading, relative));
        if (found == columns.end() || found->second.size() != cells.size()) {
          ADD_FAILURE() << kModelNames[c.model] << ": no relative pressures beside " << heading;
          continue;
        }
        xs = &found->second;
      }
      // The first wrong cell of a column is reported.
      for (size_t row = 0; row < cells.size(); ++row) {
        const double x = xs ? std::stod((*xs)[row]) : std::nan("");
        const auto shows = Shows(cells[row], c.value(row, x) * Factor(*units, c.dimension), c.dimension);
        if (shows) continue;
        ADD_FAILURE() << kModelNames[c.model] << ", " << heading << ", row " << row << ": " << shows.message();
        break;
      }
    }

    for (const SAxisCase& c : kAxisCases) {
      const std::vector<std::string>& axes = emitted[c.model].axes;
      const std::string title = Titled(c.title, Label(*units, c.dimension, nullptr), units->symbols[c.symbol]);
      EXPECT_NE(title.find(units->symbols[c.symbol]), std::string::npos) << title << " lacks the symbol";
      EXPECT_NE(std::find(axes.begin(), axes.end(), title), axes.end())
          << kModelNames[c.model] << ": no axis " << title;
    }
  }
}

}  // namespace surfunits_test
