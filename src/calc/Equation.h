// Thickness-curve equations: persistent records over the thickness evaluator, with their text form and
// their rows in a report option table.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "calc/ThicknessFunction.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "reports/render/tables/ReportLabelValueTable.h"

// NOLINTNEXTLINE(readability-identifier-naming): the name callers know
class Equation : public CDataContainer, public CThicknessFunction {
 public:
  static constexpr uint8_t kVersion = 4;

  explicit Equation(int32_t type, uint32_t nameId = 0);

  void SetDefaults() override { CThicknessFunction::SetDefaults(); }
  uint8_t GetVersion() const override { return kVersion; }
  bool ReadRecord(std::istream& in) override;
  bool WriteRecord(std::ostream& out) override;

  const CStr& GetName() const { return m_name; }
  void SetName(const CStr& name) { m_name = name; }
  virtual void AddToOptionsTable(CReportOptionsTable& table) const = 0;
  // Restores the class's own rule.
  virtual void SetType() = 0;
  // The curve as the reports print it, U standing for the relative-pressure unit.
  virtual CStr GetText() const = 0;

 protected:
  void SetRule(int32_t type) { m_type = type; }
  struct SRow {
    uint32_t labelId;
    int32_t field;
    int decimals;
  };
  void AddRows(CReportOptionsTable& table, uint32_t headingId, const SRow (&rows)[3]) const;

  CStr m_name;
};

// Writes the text form (without a terminating NUL).
std::wostream& operator<<(std::wostream& out, const Equation& equation);

// NOLINTNEXTLINE(readability-identifier-naming): the name callers know
class HalseyEquation : public Equation {
 public:
  HalseyEquation() : Equation(kHalsey, 5041) {}
  void AddToOptionsTable(CReportOptionsTable& table) const override;
  void SetType() override { SetRule(kHalsey); }
  CStr GetText() const override;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name callers know
class HarkinsEquation : public Equation {
 public:
  HarkinsEquation() : Equation(kHarkinsJura, 5040) {}
  void AddToOptionsTable(CReportOptionsTable& table) const override;
  void SetType() override { SetRule(kHarkinsJura); }
  CStr GetText() const override;
};

class CCarbonEquation : public Equation {
 public:
  CCarbonEquation() : Equation(kCarbonBlack, 5047) {}
  void AddToOptionsTable(CReportOptionsTable& table) const override;
  void SetType() override { SetRule(kCarbonBlack); }
  CStr GetText() const override;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name callers know
class BroekhoffDeBoerEquation : public Equation {
 public:
  BroekhoffDeBoerEquation() : Equation(kBroekhoffDeBoer, 5048) {}
  void AddToOptionsTable(CReportOptionsTable& table) const override;
  void SetType() override { SetRule(kBroekhoffDeBoer); }
  CStr GetText() const override;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name callers know
class KrukJaroniecSayariEquation : public Equation {
 public:
  KrukJaroniecSayariEquation() : Equation(kKrukJaroniecSayari, 5050) {}
  void AddToOptionsTable(CReportOptionsTable& table) const override;
  void SetType() override { SetRule(kKrukJaroniecSayari); }
  CStr GetText() const override;
};

// The selected kind of a report type: a 16-bit value, kept on reading only when it is 5 or less.
bool ReadThicknessType(std::istream& in, int32_t& kind);
bool WriteThicknessType(std::ostream& out, int32_t kind);
