// The selectable column sets of tabular reports: six 16-bit column ids (0 for an empty position) in
// display order, with a run-time value list per position that a report fills before it builds its table.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/containers/DoubleArray.h"
#include "platform/win/WindowTypes.h"

// What the column-choice dialog edits of a column set, whatever its enumeration.
class CColumnArrayBase : public CDataContainer {
 public:
  static constexpr int kPositions = 6;

  // Appends the display text of every value of the enumeration, in value order.
  virtual void GetColumnTexts(int index, std::vector<CStr>& texts) const = 0;
  virtual void SetColumn(int index, int kind) = 0;
  virtual int GetColumn(int index) const = 0;
  // The column-choice dialog (template 5102) over this set (over the main window without a parent), titled with text
  // 8831 of the caption. True when confirmed; Cancel puts the set back as it was. Without the template: a message and
  // false.
  bool EditColumns(platform::win::Hwnd parent, const CStr& caption);
};

// E is the report's column enumeration. The record (version 1) holds the six ids in position order,
// read without checking them; the value lists are not stored.
template <typename E, int N = 6>
class CColumnArray : public CColumnArrayBase {
 public:
  static constexpr int kCount = N;

  void SetDefaults() override { m_columns.fill(0); }
  uint8_t GetVersion() const override { return 1; }
  void SerializeMembers(CDataArchive& archive, uint8_t /*version*/) override {
    for (uint16_t& column : m_columns) archive.Transfer(column);
  }

  // Stores the kind at the index; an index outside the positions or a kind outside 0-0xFFFF is ignored.
  void SetColumn(int index, int kind) override {
    if (index >= 0 && index < N && kind >= 0 && kind <= 0xFFFF) m_columns[static_cast<size_t>(index)] = uint16_t(kind);
  }
  // 0 outside the positions.
  int GetColumn(int index) const override {
    return index >= 0 && index < N ? m_columns[static_cast<size_t>(index)] : 0;
  }
  E GetColumnKind(int index) const { return static_cast<E>(GetColumn(index)); }
  // The stored ids as read, whatever GetColumn answers for a position.
  const std::array<uint16_t, N>& GetStoredColumns() const { return m_columns; }
  // The value list of the position; the spare list outside the positions.
  CDoubleArray& Values(int index) { return index >= 0 && index < N ? m_values[static_cast<size_t>(index)] : m_spare; }
  const CDoubleArray& Values(int index) const {
    return index >= 0 && index < N ? m_values[static_cast<size_t>(index)] : m_spare;
  }

 protected:
  void SetAll(const std::array<uint16_t, N>& columns) { m_columns = columns; }

 private:
  std::array<uint16_t, N> m_columns{};
  std::array<CDoubleArray, N> m_values;
  CDoubleArray m_spare;
};

// The columns of the Dubinin tables.
enum class EDUBColumnEnum : uint16_t {
  None = 0,
  RelativePressure = 1,
  AbsolutePressure = 2,
  QuantityAdsorbed = 3,
  LogQuantityAdsorbed = 4,
  TransformedPressure = 5,
  PoreDistribution = 6,
  PoreWidth = 7,
};

class CDUBColumnArray : public CColumnArray<EDUBColumnEnum> {
 public:
  static constexpr int kKindCount = 8;

  CDUBColumnArray();
  // Absolute and relative pressure, quantity, its logarithm, transformed pressure, distribution.
  void SetDefaults() override;
  // The eight column names of the editor's choice, the transformed pressure naming its unit.
  void GetColumnTexts(int index, std::vector<CStr>& texts) const override;
  // The text of a column id in member descriptions; "None"'s text for an id outside the enumeration.
  static CStr KindText(int kind);
};

// Registers the descriptions of the column sets once; answers true.
bool RegisterColumnArrayDescriptions();
