#include "persistence/subsets/BuiltInProductCaps.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "persistence/subsets/ProductCaps.h"

namespace {

// One table: per row a capability id and one cell per group column; each product registered with the
// set of its group. The groups kept are those of the products this program drives.
template <size_t Groups>
struct STableRow {
  uint32_t id;
  int32_t cells[Groups];
};

struct SProduct {
  const char16_t* name;
  size_t group;
};

constexpr SProduct kOwnProducts[] = {{u"K610", 0}, {u"K614", 0}, {u"K618", 0}};

// Table 1 (flags of ids 0x2000 to 0x2018), group 7 of its ten.
// clang-format off
constexpr STableRow<1> kFlagRows[] = {
    {0x2000, {0}}, {0x2001, {0}}, {0x2002, {1}}, {0x2003, {0}}, {0x2004, {1}}, {0x2005, {1}}, {0x2006, {1}},
    {0x2007, {1}}, {0x2008, {1}}, {0x2009, {0}}, {0x200A, {0}}, {0x200B, {0}}, {0x200C, {1}}, {0x200D, {0}},
    {0x200E, {0}}, {0x200F, {0}}, {0x2010, {0}}, {0x2011, {1}}, {0x2012, {1}}, {0x2013, {0}}, {0x2014, {1}},
    {0x2015, {1}}, {0x2016, {0}}, {0x2017, {0}}, {0x2018, {0}},
};
// clang-format on

// Table 4 (the value of id 0x2019), group 10 of its eighteen.
constexpr STableRow<1> kValueRows[] = {{0x2019, {0}}};

enum class ECell { Flag, Value };

template <size_t Groups, size_t Rows, size_t Products>
void RegisterTable(const STableRow<Groups> (&rows)[Rows], ECell cell, const SProduct (&products)[Products]) {
  std::vector<std::shared_ptr<CSubsetOptions>> sets;
  for (size_t group = 0; group < Groups; ++group) {
    auto set = std::make_shared<CSubsetOptions>();
    for (const STableRow<Groups>& row : rows) {
      if (cell == ECell::Flag)
        set->SetFlag(row.id, static_cast<uint8_t>(row.cells[group]));
      else
        set->SetValue(row.id, row.cells[group]);
    }
    sets.push_back(std::move(set));
  }
  for (const SProduct& product : products) RegisterProductCaps(CStr(product.name), sets[product.group]);
}

}  // namespace

void BuildProductCapabilityTables() {
  RegisterTable(kFlagRows, ECell::Flag, kOwnProducts);
  RegisterTable(kValueRows, ECell::Value, kOwnProducts);
}
