/*
 * Reads a DFT kernel from a stream or file, narrows it to the part that one measured isotherm can
 * support, and joins two narrowed kernels into one. Reading fills the pressures, widths and
 * kernel, with one kernel row per pressure and one column per width. PrepareForIsotherm then sets
 * the targets, the pressure and width masks and the index ranges, so it has to run after a read
 * and before a CDFTDualModel is built from the model. The dual model copies only masked pressures,
 * but takes all widths of both models and works out its own width mask. Failures end in a status
 * or a failed stream state rather than an exception raised here.
 */
#include "calc/pores/DFTModel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "persistence/containers/DataArchive.h"
#include "persistence/containers/InterpolationTable.h"

namespace {

// The error_code overload makes a missing or unqueryable path answer false instead of throwing,
// and a directory is refused before the open.
bool OpenRegularFile(const CStr& path, std::ifstream& in) {
  std::error_code error;
  const std::filesystem::path file(path.ToUtf8());
  if (!std::filesystem::is_regular_file(file, error)) return false;
  in.open(file, std::ios::binary);
  return in.good();
}

uint16_t ReadU16(std::istream& in) {
  CDataArchive archive(in);
  uint16_t v = 0;
  archive.Transfer(v);
  return v;
}

double ReadDouble(std::istream& in) {
  CDataArchive archive(in);
  double v = 0;
  archive.Transfer(v);
  return v;
}

// The kernel: its counts must be those of the pressures and widths, and its values must be in the
// stream, before anything is allocated.
void ReadKernel(std::istream& in, uint32_t rows, uint32_t columns, CDoubleMatrix& kernel) {
  // The position is kept because the counts are read here only to be checked; RealMatrixRead
  // starts again from them, so the stream must be seekable.
  const std::streampos start = in.tellg();
  CDataArchive archive(in);
  uint32_t storedRows = 0;
  uint32_t storedColumns = 0;
  archive.Transfer(storedRows);
  archive.Transfer(storedColumns);
  // The product is formed in 64 bits: 65536 rows by 65536 columns would wrap to 0 in 32 bits and
  // pass as an empty kernel.
  if (!in.good() || storedRows != rows || storedColumns != columns ||
      !archive.CheckCount(static_cast<uint64_t>(rows) * columns, sizeof(double))) {
    // The fail bit is how the mismatch reaches CDFTModel::Read, which then ends as kUnreadable.
    in.setstate(std::ios::failbit);
    return;
  }
  in.seekg(start);
  RealMatrixRead(in, kernel);
}

}  // namespace

// The path is stored before the file is opened, so a header that could not be read still tells
// where it came from, with m_read false.
CDFTModelSpecBase::CDFTModelSpecBase(const CStr& path) {
  m_path = path;
  std::ifstream in;
  if (!OpenRegularFile(path, in)) return;
  CDataArchive archive(in);
  uint8_t version = 0;
  archive.Transfer(version);
  m_read = in.good() && Read(in, version);
}

void CDFTModelSpecBase::Reset() {
  SetDefaults();
  m_path.Empty();
}

void CDFTModelSpecBase::SetDefaults() {
  m_kind = m_type = m_geometry = 0;
  m_bathTemperature = 0;
  m_fileKind = 0;
  m_read = false;
  for (CStr* text : {&m_gas, &m_identifier, &m_text3, &m_text4}) text->Empty();
}

void CDFTModelSpecBase::Set(int32_t kind, int32_t type, int32_t geometry, double bathTemperature, const CStr& gas,
                            const CStr& identifier) {
  m_kind = kind;
  m_type = type;
  m_geometry = geometry;
  m_bathTemperature = bathTemperature;
  m_gas = gas;
  m_identifier = identifier;
}

// The order of the reads is the file layout. The kind, type and geometry are 16 bits in the file
// and widened here, and the text array must keep the order of the narrow sizes beside it.
bool CDFTModelSpecBase::Read(std::istream& in, uint8_t version) {
  m_kind = ReadU16(in);
  m_type = ReadU16(in);
  m_geometry = ReadU16(in);
  m_bathTemperature = ReadDouble(in);
  CStr* const texts[] = {&m_gas, &m_identifier, &m_text3, &m_text4};
  static constexpr int kNarrowSizes[] = {4, 40, 40, 128};
  for (int i = 0; i < 4; ++i) {
    if (version >= 2)
      texts[i]->ReadBinary(in);
    else
      texts[i]->ReadNarrowChars(in, kNarrowSizes[i]);
  }
  return in.good();
}

bool CDFTModelSpecBase::IsSameKind(const CDFTModelSpecBase& other) const {
  return m_kind == other.m_kind && m_type == other.m_type && m_geometry == other.m_geometry;
}

bool CDFTModelSpecBase::IsSameModel(const CDFTModelSpecBase& other) const {
  return IsSameKind(other) && m_identifier.CompareNoCase(other.m_identifier) == 0;
}

bool CDFTModelSpecBase::GasMatches(const CStr& gas) const { return m_gas.CompareNoCase(gas) == 0; }

// Signed indexes let a caller pass −1, the "none" value of the pressure and width searches, and
// get 0. With a kernel value of 22.414 and a width of 10 the result is 2, or 4 for geometry 1.
double CDFTModelBase::KernelCoefficient(int32_t row, int32_t column) const {
  if (GetKind() != 0 || row < 0 || column < 0 || static_cast<uint32_t>(row) >= m_kernel.GetRowCount() ||
      static_cast<uint32_t>(column) >= m_kernel.GetColumnCount() ||
      static_cast<uint32_t>(column) >= m_widths.GetCount())
    return 0;
  const double factor = GetGeometry(column) == 1 ? 4 : 2;
  return m_kernel.GetAt(static_cast<uint32_t>(row), static_cast<uint32_t>(column)) /
         m_widths[static_cast<uint32_t>(column)] * 1e8 / 22414 / 10000 * factor;
}

void CDFTModelBase::ClearBase() {
  m_pressures.RemoveAll();
  m_targets.RemoveAll();
  m_widths.RemoveAll();
  m_kernel.RemoveAll();
  m_firstPressure = m_lastPressure = m_usedPressureCount = 0;
  m_pressureMask.clear();
  m_firstWidth = m_lastWidth = m_usedWidthCount = 0;
  m_widthMask.clear();
  m_firstModelRows = 0;
}

CDFTModel::CDFTModel(const CStr& path) {
  std::ifstream in;
  if (!OpenRegularFile(path, in)) {
    m_header.m_path = path;
    return;
  }
  Read(in);
  // Set after Read, since Read resets the header and would empty the path.
  m_header.m_path = path;
}

void CDFTModel::Read(std::istream& in) {
  ClearBase();
  m_header.Reset();
  m_status = kUnreadable;
  if (!in.good()) return;
  CDataArchive archive(in);
  uint8_t version = 0;
  archive.Transfer(version);
  m_header.m_read = in.good() && m_header.Read(in, version);
  m_rhoMin = ReadDouble(in);
  RealArrayRead(in, m_pressures);
  RealArrayRead(in, m_widths);
  // The kernel is read only when both arrays arrived intact, because their counts are what it is
  // checked against.
  if (in.good()) ReadKernel(in, m_pressures.GetCount(), m_widths.GetCount(), m_kernel);
  const bool consistent =
      m_kernel.GetRowCount() == m_pressures.GetCount() && m_kernel.GetColumnCount() == m_widths.GetCount();
  m_status = in.good() && m_header.m_read && consistent ? kValid : kUnreadable;
  m_targets.Values().assign(m_pressures.GetCount(), 0.0);
}

// Keeps the model pressures within the measured range, interpolates a target for each, then
// derives the widths from the kernel at the first and last kept pressure. The measured pressures
// must ascend, since the first and last are taken as the limits. Where the two arrays differ in
// length, the surplus of the longer is ignored.
int32_t CDFTModel::PrepareForIsotherm(const std::vector<double>& pressures, const std::vector<double>& quantities) {
  const size_t measured = std::min(pressures.size(), quantities.size());
  const auto fail = [this] {
    m_status = kPreparationFailed;
    return m_status;
  };
  if (measured == 0) return fail();
  CInterpolationTable table(static_cast<uint32_t>(measured), pressures.data(), quantities.data(),
                            CInterpolationTable::kAkima);
  const double lo = pressures.front();
  const double hi = pressures[measured - 1];
  const uint32_t n = m_pressures.GetCount();
  const int32_t m = static_cast<int32_t>(m_widths.GetCount());
  m_targets.Values().assign(n, 0.0);
  m_pressureMask.assign(n, 0);
  m_usedPressureCount = 0;
  m_firstPressure = -1;
  m_lastPressure = -1;
  for (uint32_t i = 0; i < n; ++i) {
    const double p = m_pressures[i];
    // Written as a negation so that a NaN pressure or limit is skipped too.
    if (!(lo <= p && p <= hi)) continue;
    m_targets[i] = table.ValueAt(p);
    m_pressureMask[i] = 1;
    ++m_usedPressureCount;
    m_lastPressure = static_cast<int32_t>(i);
    if (m_firstPressure < 0) m_firstPressure = static_cast<int32_t>(i);
  }
  if (m_usedPressureCount == 0 || m == 0) return fail();
  // KernelCoefficient is 0 for this kind, so the threshold search below could not tell widths
  // apart; all widths are used instead.
  if (GetKind() == 1) {
    m_firstWidth = 0;
    m_lastWidth = m - 1;
    m_widthMask.assign(static_cast<size_t>(m), 1);
    m_usedWidthCount = m;
    return m_status;
  }
  m_firstWidth = 0;
  m_lastWidth = m - 1;
  // A width that reaches m_rhoMin already at the first kept pressure moves the start past it; the
  // first width still below it at the last pressure ends the range. With m_rhoMin 0.5,
  // coefficients 0.9, 0.6, 0.2, 0.1, 0 at the first pressure and 0.9, 0.9, 0.8, 0.7, 0.3 at the
  // last give the range 2 to 3.
  for (int32_t j = 0; j < m; ++j) {
    if (m_rhoMin <= KernelCoefficient(m_firstPressure, j)) m_firstWidth = j + 1;
    if (m_rhoMin > KernelCoefficient(m_lastPressure, j)) {
      m_lastWidth = j - 1;
      break;
    }
  }
  if (m_lastWidth < 0) m_lastWidth = 0;
  // When the model's lowest pressure is itself in use, the range starts at the narrowest width
  // whatever the search found.
  if (m_firstPressure == 0) m_firstWidth = 0;
  // A range of one width would fail the check below, so it grows by one: downwards if possible,
  // else upwards.
  if (m_firstWidth == m_lastWidth) {
    if (m_firstWidth >= 1)
      --m_firstWidth;
    else if (m_lastWidth < m - 1)
      ++m_lastWidth;
  }
  m_widthMask.assign(static_cast<size_t>(m), 0);
  m_usedWidthCount = 0;
  for (int32_t j = 0; j < m; ++j) {
    // The mask starts at width 0, not at m_firstWidth, and runs two past the end of the range; the
    // widest width is also kept. With ten widths and m_lastWidth 4, widths 0 to 6 and 9 are used,
    // eight in all.
    if (j <= m_lastWidth + 2 || j == m - 1) {
      m_widthMask[static_cast<size_t>(j)] = 1;
      ++m_usedWidthCount;
    }
  }
  if (m_usedWidthCount < 2 || m_firstWidth >= m_lastWidth || m_usedWidthCount < m_lastWidth || m_firstWidth < 0 ||
      m_lastWidth < 1)
    return fail();
  return m_status;
}

// Only the base part is replaced; this model's header, status and m_rhoMin stay.
void CDFTModel::CopyBaseFrom(const CDFTDualModel& dual) {
  static_cast<CDFTModelBase&>(*this) = static_cast<const CDFTModelBase&>(dual);
}

namespace {

// Accepts distances strictly below twice the tolerance, so below 0.6 for 0.3. Equal distances go
// to the lower index, and widths of 0 or less are passed over.
int32_t NearestWidth(const CDoubleArray& grid, double x, double tolerance) {
  int32_t best = -1;
  double bestDistance = 2 * tolerance;
  for (uint32_t i = 0; i < grid.GetCount(); ++i) {
    const double d = std::fabs(grid[i] - x);
    if (grid[i] > 0 && d < bestDistance) {
      bestDistance = d;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

// The index in `grid` that matches `x` of `own`, each the other's nearest; −1 without a match.
int32_t MatchingIndex(const CDoubleArray& own, double x, const CDoubleArray& grid, double tolerance) {
  const int32_t k = NearestWidth(grid, x, tolerance);
  if (k < 0) return -1;
  const int32_t back = NearestWidth(own, grid[static_cast<uint32_t>(k)], tolerance);
  return back >= 0 && own[static_cast<uint32_t>(back)] == x ? k : -1;
}

// Merged position of the model's k-th used width (its set mask bits): the last merged index when none.
int32_t MergedPosition(const std::vector<uint8_t>& mask, int32_t k) {
  int32_t seen = -1;
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] && ++seen == k) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(mask.size()) - 1;
}

}  // namespace

// Aligns the grids at their starts, then takes one width from each per step and averages the
// pairs; distances are not checked again after the start. For 10, 11, 12 and 8, 9, 10, 11 the
// first grid waits until index 2 of the second, giving 8, 9, 10, 11, 12 with masks 0 0 1 1 1 and 1
// 1 1 1 0.
SMergedWidths MergeWidthGrids(const CDoubleArray& first, const CDoubleArray& second, double tolerance) {
  SMergedWidths merged;
  const uint32_t n1 = first.GetCount();
  const uint32_t n2 = second.GetCount();
  uint32_t offset1 = 0;
  uint32_t offset2 = 0;
  if (n1 > 0 && n2 > 0 && std::fabs(first[0] - second[0]) > 2 * tolerance) {
    offset2 = static_cast<uint32_t>(std::max(0, MatchingIndex(first, first[0], second, tolerance)));
    offset1 = static_cast<uint32_t>(std::max(0, MatchingIndex(second, second[0], first, tolerance)));
  }
  uint32_t i = 0;
  uint32_t j = 0;
  bool took1 = false;
  bool took2 = false;
  // The cap on steps ends the loop even if a pass advances neither index.
  for (uint32_t step = 0; (i < n1 || j < n2) && step < n1 + n2; ++step) {
    const bool take1 = i < n1 && (j == offset2 || took1);
    const bool take2 = j < n2 && (took2 || i == offset1);
    double w = 0;
    if (take1 && take2)
      w = (first[i] + second[j]) / 2;
    else if (take1)
      w = first[i];
    else if (take2)
      w = second[j];
    merged.m_widths.push_back(w);
    merged.m_firstMask.push_back(take1 ? 1 : 0);
    merged.m_secondMask.push_back(take2 ? 1 : 0);
    if (take1) ++i;
    if (take2) ++j;
    took1 = take1;
    took2 = take2;
  }
  return merged;
}

CDFTDualModel::CDFTDualModel(const CDFTModel* first, const CDFTModel* second) {
  // A null model leaves the status at its initial kMissingModel.
  if (!first || !second) return;
  m_geometry = first->GetGeometry(0);
  const SMergedWidths merged = MergeWidthGrids(first->m_widths, second->m_widths, kMatchTolerance);
  const size_t width = merged.m_widths.size();
  if (merged.m_firstMask.size() != width || merged.m_secondMask.size() != width) {
    m_status = kMergeFailed;
    return;
  }
  m_widths = CDoubleArray(merged.m_widths);
  const CDFTModel* models[] = {first, second};
  const std::vector<uint8_t>* masks[] = {&merged.m_firstMask, &merged.m_secondMask};
  uint32_t rows = 0;
  for (const CDFTModel* model : models)
    rows += static_cast<uint32_t>(std::count(model->m_pressureMask.begin(), model->m_pressureMask.end(), uint8_t{1}));
  RealMatrixResize(m_kernel, rows, static_cast<uint32_t>(width));
  uint32_t row = 0;
  for (int k = 0; k < 2; ++k) {
    const CDFTModel& model = *models[k];
    const std::vector<uint8_t>& mask = *masks[k];
    const size_t setBits = static_cast<size_t>(std::count(mask.begin(), mask.end(), uint8_t{1}));
    for (uint32_t i = 0; i < model.m_pressureMask.size(); ++i) {
      if (!model.m_pressureMask[i]) continue;
      m_pressures.Add(model.m_pressures.GetAt(i));
      m_targets.Add(model.m_targets.GetAt(i));
      // Each width of a model sets one bit in its mask, so a kernel row fits only if its length
      // equals the set bits; its values are then spread over the merged columns in order.
      if (i < model.m_kernel.GetRowCount() && model.m_kernel.GetRow(i).GetCount() == setBits) {
        const CDoubleArray& source = model.m_kernel.GetRow(i);
        uint32_t next = 0;
        for (size_t c = 0; c < width; ++c)
          if (mask[c]) m_kernel.SetAt(row, static_cast<uint32_t>(c), source[next++]);
      }
      ++row;
    }
    // The first model's rows come first, and this count marks the border: with 30 and 20 used
    // pressures it is 30 of 50.
    if (k == 0) m_firstModelRows = static_cast<int32_t>(row);
  }
  m_firstPressure = 0;
  m_lastPressure = static_cast<int32_t>(rows) - 1;
  m_usedPressureCount = static_cast<int32_t>(rows);
  m_pressureMask.assign(rows, 1);
  // The range ends are indexes into each model's own grid, so they are translated to merged
  // positions before the wider span of the two is taken.
  m_firstWidth = std::min(MergedPosition(merged.m_firstMask, first->m_firstWidth),
                          MergedPosition(merged.m_secondMask, second->m_firstWidth));
  m_lastWidth = std::max(MergedPosition(merged.m_firstMask, first->m_lastWidth),
                         MergedPosition(merged.m_secondMask, second->m_lastWidth));
  const int32_t last = static_cast<int32_t>(width) - 1;
  m_widthMask.assign(width, 0);
  m_usedWidthCount = 0;
  for (int32_t j = 0; j <= last; ++j) {
    if (j <= m_lastWidth + 2 || j == last) {
      m_widthMask[static_cast<size_t>(j)] = 1;
      ++m_usedWidthCount;
    }
  }
  m_status = kValid;
}
