// Pore-size distributions measured elsewhere (at most 25), kept with a sample's report options and
// imported from text (a file or the clipboard).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "calc/pores/PoreDistribution.h"
#include "foundation/files/BaseDataContainer.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "platform/win/WindowTypes.h"

// Sizes are pore diameters in ångströms, descending; increments in cm³/g, increment i between sizes i
// and i + 1; m_startValue and m_endValue are the first and last volumes of the distribution.
class CImportedPoreDataSet : public CImportedPoreDistribution, public CDataContainer {
 public:
  // The largest stored or imported number of pairs.
  static constexpr uint32_t kMaxPairs = 10000;

  CImportedPoreDataSet();

  // Empties the name only.
  void SetDefaults() override { m_name.Empty(); }
  uint8_t GetVersion() const override { return 2; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  const CStr& GetName() const { return m_name; }
  void SetName(const CStr& name) { m_name = name; }
  // Sizes and increments as they are, without the validity check of Set.
  void SetArrays(const CDoubleArray& sizes, const CDoubleArray& increments, double first, double last);
  const CDoubleArray& GetSizes() const { return m_boundaries; }
  const CDoubleArray& GetIncrements() const { return m_values; }
  double GetFirst() const { return m_startValue; }
  double GetLast() const { return m_endValue; }

  CStr m_name;
};

class CImportedPoreDataSetList : public CDataContainer, public NMeta::IsIterable {
 public:
  static constexpr uint32_t kMaxDataSets = 25;

  // Results of one data set's import.
  enum EResult : int {
    kImportedLast = 0,
    kImportedMore = 1,
    kImportedCut = 2,
    kTooFewPairs = 3,
    kCumulativeRefused = 4,
    kNotValid = 5,
    kNoHeading = 6,
    kReadFailed = 7,
    kNotMonotonic = 8,
    kSizeUnit = 9,
    kVolumeUnit = 10,
    kKind = 11,
    // The list was full: the data set was read but not added.
    kListFull = 12,
  };

  void SetDefaults() override { m_sets.clear(); }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint32_t GetCount() const { return static_cast<uint32_t>(m_sets.size()); }
  bool IsEmpty() const { return m_sets.empty(); }
  uint32_t GetCountForReports() const { return GetCount() < kMaxDataSets ? GetCount() : kMaxDataSets; }
  const CImportedPoreDataSet* GetAt(uint32_t index) const { return index < m_sets.size() ? &m_sets[index] : nullptr; }
  CImportedPoreDataSet* GetAt(uint32_t index) { return index < m_sets.size() ? &m_sets[index] : nullptr; }
  // False when the list is full.
  bool Add(const CImportedPoreDataSet& set);
  bool RemoveAt(uint32_t index);
  std::vector<CImportedPoreDataSet>::const_iterator begin() const { return m_sets.begin(); }
  std::vector<CImportedPoreDataSet>::const_iterator end() const { return m_sets.end(); }

  // Imports every data set of an 8-bit text (UTF-8 where valid, else Windows-1252); answers how many were
  // added. The error text reports each data set and explains the format when one failed; else it is empty.
  uint32_t ImportText(std::istream& in, const CStr& sourceName, CStr& errorText);
  uint32_t ImportText(const std::string& text, const CStr& sourceName, CStr& errorText);
  // Imports the clipboard's text, shows what went wrong and asks for a name prefix for the data sets of
  // intrusion or extrusion cycles; answers whether anything was added.
  bool PasteFromClipboard(void* window = nullptr);

  // The dialog that manages the list (installed by the report editors); true when it closed with OK.
  // Without one installed nothing is shown and the answer is false.
  using ImportDialogRunner = std::function<bool(CImportedPoreDataSetList& list, platform::win::Hwnd window)>;
  static void SetImportDialogRunner(ImportDialogRunner runner);
  bool RunImportDialog(platform::win::Hwnd window);

 private:
  class CTextSource;
  EResult ImportDataSet(CTextSource& source);

  std::vector<CImportedPoreDataSet> m_sets;
};
