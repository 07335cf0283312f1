/*
 * Turns the grid of a graph map into filled contour bands by running a fixed Python program and
 * reading its polygons back. A job copies the grid when it is built, hands it over as x, y and z,
 * and turns the returned lists into parallel arrays of polygons and band values.
 * AddContourPolygons drives the sequence: it checks the Python modules, submits the job, waits for
 * it and only then copies the polygons, which do not exist before the output is read. The key
 * names in the program text must match those used by PrepareInput and ReadOutput.
 */
#include "reports/pore/hysteresis/ContourCalc.h"

#include "reports/render/tables/DataSetColumn.h"

namespace {

constexpr uint32_t kNoPythonModulesText = 1770;

// The band polygons of matplotlib's filled contours with about 100 levels, drawn by the Agg back end
// (no window): every path of band i cut at its move-to (code 1) and close (code 79) vertices.
constexpr char kProgram[] =
    "import hvlSimple\r\n"
    "import numpy as np\r\n"
    "import matplotlib\r\n"
    "matplotlib.use('Agg')\r\n"
    "import matplotlib.pyplot as plt\r\n"
    "xdat=hvlSimple._inData['x']\r\n"
    "ydat=hvlSimple._inData['y']\r\n"
    "zdat=hvlSimple._inData['z']\r\n"
    "f,ax= plt.subplots()\r\n"
    "CS = ax.contourf(xdat,ydat,zdat,levels=100)\r\n"
    "poly_list=[]\r\n"
    "poly_level_list=[]\r\n"
    "for iC in range(len(CS.allsegs)):\r\n"
    "    kinds = CS.allkinds[iC] if CS.allkinds is not None else None\r\n"
    "    for iP, vert_list in enumerate(CS.allsegs[iC]):\r\n"
    "        code_list = kinds[iP] if kinds is not None and kinds[iP] is not None else None\r\n"
    "        if code_list is None:\r\n"
    "            code_list = [1] + [2] * (len(vert_list) - 2) + [79]\r\n"
    "        istart_list = [i for i,code in enumerate(code_list) if code==1]\r\n"
    "        istop_list = [i for i,code in enumerate(code_list) if code==79]\r\n"
    "        for istart, istop in zip(istart_list,istop_list):\r\n"
    "            poly_list.append([[float(x),float(y)] for x,y in vert_list[istart:istop+1]])\r\n"
    "            poly_level_list.append(iC)\r\n"
    "plt.close(f)\r\n"
    "hvlSimple._outData['polygons'] = poly_list\r\n"
    "hvlSimple._outData['levels'] = [ float(d) for d in CS.levels]\r\n"
    "hvlSimple._outData['polygon level indices'] = poly_level_list\r\n";

CPyValue NumberList(const std::vector<double>& values) {
  std::vector<CPyValue> items;
  items.reserve(values.size());
  for (double v : values) items.push_back(CPyValue::Float(v));
  return CPyValue::List(std::move(items));
}

std::vector<double> ColumnNumbers(const std::shared_ptr<CDataSetColumn>& column) {
  // A missing column counts as an empty one, so the job can be built from a map that is not
  // filled.
  return column ? column->GetNumbers() : std::vector<double>();
}

}  // namespace

std::vector<double> CContourCalc::HalfStepShift(const std::vector<double>& values) {
  std::vector<double> shifted(values.size());
  // The means are taken from the unshifted input, not from values already shifted: 1, 2, 4 becomes
  // 1, 1.5, 3.
  for (size_t k = 0; k < values.size(); ++k) shifted[k] = k == 0 ? values[0] : (values[k - 1] + values[k]) / 2;
  return shifted;
}

const char* CContourCalc::Program() { return kProgram; }

// The shift is applied once, here, so GetX and GetY return shifted axes while the rows keep their
// values unchanged.
CContourCalc::CContourCalc(const SReportGraphMap& map)
    : m_x(HalfStepShift(ColumnNumbers(map.GetXColumn()))), m_y(HalfStepShift(ColumnNumbers(map.GetYColumn()))) {
  for (size_t i = 0; i < map.GetRowCount(); ++i) m_z.push_back(ColumnNumbers(map.GetRow(i)));
}

// Callers pass unshifted axes here too, since this constructor applies the same shift as the one
// for a map.
CContourCalc::CContourCalc(std::vector<double> x, std::vector<double> y, std::vector<std::vector<double>> z)
    : m_x(HalfStepShift(x)), m_y(HalfStepShift(y)), m_z(std::move(z)) {}

CStr CContourCalc::GetName() const { return CStr::CStrFromId(kNameId); }

std::string CContourCalc::GetProgram() const { return kProgram; }

bool CContourCalc::PrepareInput(CPyValue& input) {
  input.Set("x", NumberList(m_x));
  input.Set("y", NumberList(m_y));
  // Each inner list is one row of the grid. The contour routine expects as many rows as y values
  // and as many numbers in a row as x values.
  std::vector<CPyValue> rows;
  for (const std::vector<double>& row : m_z) rows.push_back(NumberList(row));
  input.Set("z", CPyValue::List(std::move(rows)));
  return true;
}

// Old results are dropped first, and every failing return comes before the polygon loop, so a
// false result leaves no polygons behind. The levels may then be partly filled.
bool CContourCalc::ReadOutput(const CPyValue& output) {
  m_levels.clear();
  m_polygonValues.clear();
  m_polygons.clear();
  if (output.Kind() != EPyKind::Dict || output.Entries().empty()) return false;
  const CPyValue* levels = output.Find("levels");
  const CPyValue* indices = output.Find("polygon level indices");
  const CPyValue* polygons = output.Find("polygons");
  if (!levels || !levels->IsSequence() || !indices || !indices->IsSequence() || !polygons || !polygons->IsSequence())
    return false;
  for (const CPyValue& level : levels->Items()) {
    double value = 0;
    // One unreadable level fails the whole output, because bands are found by position and a
    // skipped level would shift those after it.
    if (!level.GetNumber(value)) return false;
    m_levels.push_back(value);
  }
  if (m_levels.size() < 2) return false;
  std::vector<double> bands;
  // A band lies between two neighbouring levels and takes their midpoint as its value. Levels 0, 2
  // and 6 give bands 1 and 4, so a polygon with index 1 gets the value 4.
  for (size_t k = 1; k < m_levels.size(); ++k) bands.push_back((m_levels[k - 1] + m_levels[k]) / 2);
  // Polygon k belongs to index k, so lists of different length cannot be paired.
  if (polygons->Items().size() != indices->Items().size()) return false;
  for (size_t k = 0; k < polygons->Items().size(); ++k) {
    const CPyValue& index = indices->Items()[k];
    const CPyValue& polygon = polygons->Items()[k];
    // A band index that is no number of 16 bits below the bands drops its polygon.
    if (index.Kind() != EPyKind::Int || index.AsInt() < 0 || index.AsInt() > 0xFFFF ||
        static_cast<size_t>(index.AsInt()) >= bands.size() || !polygon.IsSequence())
      continue;
    TPolygon points;
    for (const CPyValue& pair : polygon.Items()) {
      double x = 0;
      double y = 0;
      // A malformed point is left out while its polygon stays, possibly with fewer points or none.
      if (!pair.IsSequence() || pair.Items().size() != 2 || !pair.Items()[0].GetNumber(x) ||
          !pair.Items()[1].GetNumber(y))
        continue;
      points.emplace_back(x, y);
    }
    // Both arrays grow together, and only for accepted polygons, which keeps value k with polygon
    // k.
    m_polygons.push_back(std::move(points));
    m_polygonValues.push_back(bands[static_cast<size_t>(index.AsInt())]);
  }
  return true;
}

void CContourCalc::CopyPolygonsTo(SReportGraphMap& map) const {
  if (m_polygonValues.size() != m_polygons.size()) return;
  for (size_t k = 0; k < m_polygons.size(); ++k) map.AddPolygon(m_polygonValues[k], m_polygons[k]);
}

bool AddContourPolygons(SReportGraphMap& map, CStr& error) {
  CPyManager* manager = CPyManager::Instance();
  // The modules are checked before a job is built, so a missing one gives its own message instead
  // of a failed job.
  if (!manager || !manager->HasScipyAndNumpy()) {
    error = CStr::CStrFromId(kNoPythonModulesText);
    return false;
  }
  auto job = std::make_shared<CContourCalc>(map);
  manager->Submit(job);
  // An empty text from Wait means success; only then are the polygons copied into the map.
  error = manager->Wait(job);
  if (!error.IsEmpty()) return false;
  job->CopyPolygonsTo(map);
  return true;
}
