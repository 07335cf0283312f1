/*
 * Turns a table of text rows into one option set per column and registers these sets under product
 * names. Each row pairs a capability id with ten characters, one per column; the builder walks the
 * table column by column, and the registration then gives each product the set its column number
 * picks. Products on the same column are handed the same set object.
 */
#include "app/settings/ProductCapabilityTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "persistence/subsets/ProductCaps.h"

namespace {

constexpr size_t kColumnCount = 10;

// One row per capability id, in table order; the flags of columns A to J.
struct SCapabilityRow {
  uint32_t id;
  const char* columns;
};

// clang-format off
constexpr SCapabilityRow kCapabilityRows[] = {
    {0x400, "0000111010"},
    {0x401, "1110111110"},
    {0x402, "0000000100"},
    {0x403, "1110111110"},
    {0x404, "0000111010"},
    {0x405, "0001000000"},
    {0x406, "0001000000"},
    {0x407, "0001000000"},
    {0x408, "0001000000"},
    {0x409, "1110111110"},
    {0x40A, "1110110110"},
    {0x40B, "1110111110"},
    {0x40C, "0001111110"},
    {0x40D, "1110111110"},
    {0x40E, "0000001100"},
    {0x40F, "1110110110"},
    {0x410, "0001111110"},
    {0x411, "0000000100"},
    {0x412, "0000000100"},
    {0x413, "1110000100"},
    {0x414, "0001111110"},
    {0x415, "0000111100"},
    {0x416, "0000000100"},
    {0x417, "0000000100"},
    {0x418, "1110000000"},
    {0x419, "1110110010"},
    {0x41A, "0100000001"},
    {0x41B, "1010110010"},
    {0x41C, "0000000000"},
    {0x41D, "0010000000"},
    {0xC00, "0011111111"},
    {0xC01, "1100100000"},
    {0xC02, "0000000100"},
    {0xC03, "0010000001"},
    {0xC04, "0010000000"},
    {0x41E, "1110000000"},
    {0x41F, "0001000000"},
    {0x420, "0000110000"},
    {0x421, "0000001000"},
    {0x422, "0000000100"},
};
// clang-format on

constexpr bool RowsHaveEveryColumn() {
  // The static_assert runs this at compile time: a row of nine or eleven characters stops the
  // build, so a column number below ten always indexes inside the text.
  for (const SCapabilityRow& row : kCapabilityRows)
    if (std::char_traits<char>::length(row.columns) != kColumnCount) return false;
  return true;
}
static_assert(RowsHaveEveryColumn());

// Product names by column, in the order they are registered.
const std::pair<const char16_t*, size_t> kProductColumns[] = {
    {u"K601", 0},     {u"K603", 0},    {u"K621", 1}, {u"K622", 2},     {u"K623", 4}, {u"K624", 4},
    {u"K625", 5},     {u"K610", 6},    {u"K614", 6}, {u"K618", 6},     {u"K634", 7}, {u"Ferrow", 8},
    {u"Quintara", 8}, {u"Pellion", 3}, {u"K607", 3}, {u"Kestrova", 9},
};

}  // namespace

std::vector<std::shared_ptr<CSubsetOptions>> BuildProductCapabilitySets() {
  std::vector<std::shared_ptr<CSubsetOptions>> sets;
  for (size_t column = 0; column < kColumnCount; ++column) {
    auto set = std::make_shared<CSubsetOptions>();
    // Row 0x41A is "0100000001", so the sets of columns 1 and 9 get 1 for it and the other eight
    // get 0. The zeros are stored too, which gives each set an entry for every id of the table.
    for (const SCapabilityRow& row : kCapabilityRows) set->SetFlag(row.id, row.columns[column] == '1' ? 1 : 0);
    sets.push_back(std::move(set));
  }
  return sets;
}

void RegisterProductCapabilities(const CStr& productName) {
  const std::vector<std::shared_ptr<CSubsetOptions>> sets = BuildProductCapabilitySets();
  // The column number indexes the sets directly and so must stay below ten; several names may
  // share one, as the three names on column 6 do.
  for (const auto& [name, column] : kProductColumns) RegisterProductCaps(CStr(name), sets[column]);
  // Comes after the loop, so that the sets are registered before one is picked by name.
  SelectCurrentProductCaps(productName);
}
