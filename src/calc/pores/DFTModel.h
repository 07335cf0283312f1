// DFT model kernels ("*.DF2", "*.DF3"): reading, preparation for one measured isotherm, and the dual
// model that merges two prepared kernels onto one width grid.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "foundation/text/Str.h"
#include "gas/models/DoubleMatrix.h"
#include "persistence/containers/DoubleArray.h"

// The kind of a model's file as the folder scan found it: copies of a model start without one.
class CDFTFileKind {
 public:
  CDFTFileKind() = default;
  CDFTFileKind(const CDFTFileKind&) {}
  CDFTFileKind& operator=(const CDFTFileKind&) { return *this; }
  CDFTFileKind& operator=(int32_t kind) {
    m_kind = kind;
    return *this;
  }
  operator int32_t() const { return m_kind; }  // NOLINT: reads as the number

 private:
  int32_t m_kind = 0;
};

// The identity and description of a DFT model: the header of a model file.
class CDFTModelSpecBase {
 public:
  CDFTModelSpecBase() = default;
  // Reads the version byte and the header of the file; m_read tells whether that worked.
  explicit CDFTModelSpecBase(const CStr& path);
  // A copy takes everything but the file kind, which only the folder scan sets.
  CDFTModelSpecBase(const CDFTModelSpecBase& other) = default;
  CDFTModelSpecBase& operator=(const CDFTModelSpecBase& other) = default;
  virtual ~CDFTModelSpecBase() = default;

  // Everything back to its default, the file path included.
  void Reset();
  // The defaults but the file path.
  void SetDefaults();
  void Set(int32_t kind, int32_t type, int32_t geometry, double bathTemperature, const CStr& gas,
           const CStr& identifier);
  // The header after the version byte, in the form the version selects: binary texts from version 2 on,
  // fixed narrow fields of 4, 40, 40 and 128 bytes before.
  bool Read(std::istream& in, uint8_t version);
  bool ReadHeader(std::istream& in, uint8_t version) { return Read(in, version); }

  bool IsSameKind(const CDFTModelSpecBase& other) const;
  // The same kind, and names equal without regard to case.
  bool IsSameModel(const CDFTModelSpecBase& other) const;
  bool GasMatches(const CStr& gas) const;
  bool IsForAdsorptive(const CStr& gas) const { return GasMatches(gas); }
  bool TemperatureMatches(double t) const { return m_bathTemperature - 2 < t && t < m_bathTemperature + 2; }
  bool IsNearTemperature(double t) const { return TemperatureMatches(t); }

  int32_t m_kind = 0;  // the category
  int32_t m_type = 0;
  int32_t m_geometry = 0;
  CStr m_gas;         // the adsorptive
  CStr m_identifier;  // the name
  CStr m_text3;
  CStr m_text4;
  double m_bathTemperature = 0;
  CStr m_path;
  bool m_read = false;      // the valid flag
  CDFTFileKind m_fileKind;  // 1 for a "*.DF2" file, 2 for a "*.DF3" file, else 0
};
using SDFTModelHeader = CDFTModelSpecBase;

class CDFTModelBase {
 public:
  CDFTModelBase() = default;
  virtual ~CDFTModelBase() = default;
  CDFTModelBase(const CDFTModelBase&) = default;
  CDFTModelBase& operator=(const CDFTModelBase&) = default;

  virtual bool IsDual() const = 0;
  virtual int32_t GetKind() const = 0;
  virtual int32_t GetGeometry(int32_t widthIndex) const = 0;
  virtual bool IsValid() const = 0;

  // kernel(row, column) / width · 1e8 / 22414 / 10000 · (4 for geometry 1, else 2); 0 for kinds
  // other than 0 and outside the kernel.
  double KernelCoefficient(int32_t row, int32_t column) const;
  void ClearBase();

  CDoubleArray m_pressures;
  CDoubleArray m_targets;
  CDoubleArray m_widths;
  CDoubleMatrix m_kernel;
  int32_t m_firstPressure = 0;
  int32_t m_lastPressure = 0;
  int32_t m_usedPressureCount = 0;
  std::vector<uint8_t> m_pressureMask;
  int32_t m_firstWidth = 0;
  int32_t m_lastWidth = 0;
  int32_t m_usedWidthCount = 0;
  std::vector<uint8_t> m_widthMask;
  int32_t m_firstModelRows = 0;
};

class CDFTDualModel;

class CDFTModel : public CDFTModelBase {
 public:
  enum EStatus : int32_t { kValid = 0, kUnreadable = 1, kPreparationFailed = 2 };

  CDFTModel() = default;
  explicit CDFTModel(const CStr& path);
  // Reads a whole model from a stream positioned at its version byte.
  void Read(std::istream& in);

  bool IsDual() const override { return false; }
  int32_t GetKind() const override { return m_header.m_kind; }
  int32_t GetGeometry(int32_t) const override { return m_header.m_geometry; }
  bool IsValid() const override { return m_status == kValid; }

  // Chooses the pressures inside the measured range (with their interpolated targets) and the widths
  // the fit may use. Answers 2 when that fails, else the status as it was.
  int32_t PrepareForIsotherm(const std::vector<double>& pressures, const std::vector<double>& quantities);
  void CopyBaseFrom(const CDFTDualModel& dual);

  int32_t m_status = kUnreadable;
  double m_rhoMin = 0;
  SDFTModelHeader m_header;
};

class CDFTDualModel : public CDFTModelBase {
 public:
  enum EStatus : int32_t { kValid = 0, kMissingModel = 1, kMergeFailed = 2 };
  static constexpr double kMatchTolerance = 0.3;

  // Both models prepared.
  CDFTDualModel(const CDFTModel* first, const CDFTModel* second);

  bool IsDual() const override { return true; }
  int32_t GetKind() const override { return 0; }
  int32_t GetGeometry(int32_t) const override { return m_geometry; }
  bool IsValid() const override { return m_status == kValid; }

  int32_t m_geometry = 0;
  int32_t m_status = kMissingModel;
};

// The merged grid of two width grids, with one mask per grid telling which merged widths it holds.
struct SMergedWidths {
  std::vector<double> m_widths;
  std::vector<uint8_t> m_firstMask;
  std::vector<uint8_t> m_secondMask;
};
SMergedWidths MergeWidthGrids(const CDoubleArray& first, const CDoubleArray& second, double tolerance);
