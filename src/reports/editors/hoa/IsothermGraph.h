// The isotherm graph of the heat-of-adsorption editor: every isotherm of the set as one curve of
// markers, quantity adsorbed against absolute pressure.
#pragma once

#include <cstddef>

class CReportGraphData;

namespace NGasNotebook {

class CIso;
class CIsothermSet;

inline constexpr int kIsothermPressureAxis = 1;
inline constexpr int kIsothermQuantityAxis = 2;

// On first use the title and both axes are made; the curves are always rebuilt.
void BuildIsothermGraph(CReportGraphData& graph, const CIsothermSet& set, bool firstTime);
// One curve named by the isotherm, markers only in the default style of its index.
void AddIsothermCurve(const CIso& isotherm, CReportGraphData& graph, size_t index);
void SetPressureAxisLinear(CReportGraphData& graph);
void SetPressureAxisLogarithmic(CReportGraphData& graph);

}  // namespace NGasNotebook
