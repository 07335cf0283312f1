// NInstLog::SEventDesc: the description of one kind of instrument log event, and the one process-wide
// table of them, shared by all units and ordered by (event code, variant).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"

namespace CFmtNum {
class CExpandType;
}

namespace NInstLog {

struct SEventDesc {
  // Shown only while a number filter is active.
  static constexpr int32_t kShownWithNumberFilter = 2;

  SEventDesc() = default;
  // Keeps the texts that are not empty, in their order (at most eight).
  SEventDesc(int32_t group, int32_t eventCode, int32_t variant, int32_t nameId,
             std::shared_ptr<const CFmtNum::CExpandType> converter, int32_t visibility,
             std::initializer_list<CStr> texts = {});

  int32_t group = 0;
  int32_t eventCode = 0;  // the category stored in the records
  int32_t variant = 0;
  int32_t nameId = 0;
  std::shared_ptr<const CFmtNum::CExpandType> converter;
  int32_t visibility = 0;
  std::vector<CStr> texts;
};

using TEventDescPtr = std::shared_ptr<const SEventDesc>;

// Adds a description; one of the same (event code, variant) is replaced.
void RegisterEventDesc(TEventDescPtr desc);
// The description of that exact pair; with a negative variant the one of the code with the highest
// variant. The shared all-zero description when there is none.
TEventDescPtr FindEventDesc(int32_t eventCode, int32_t variant);
// Appends every registered description in (event code, variant) order.
void ListEventDescs(std::vector<TEventDescPtr>& out);
// The shared all-zero description.
const TEventDescPtr& EmptyEventDesc();

// The number of categories with a description of their own (0 to 5); their name strings start at
// kCategoryNameId.
inline constexpr int32_t kCategoryCount = 6;
inline constexpr int32_t kCategoryNameId = 2820;
// One description per category: group and code the category, variant 1, no converter, no texts.
void RegisterCategoryDescs();

}  // namespace NInstLog
