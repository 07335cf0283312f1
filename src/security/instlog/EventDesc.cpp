/*
 * Keeps event descriptions in one ordered map that serves exact lookups, highest-variant lookups
 * and the sorted listing alike. A lookup that finds nothing gives the shared empty description
 * instead of null. Descriptions are handed out as shared pointers, so one that is replaced in the
 * map lives on for the entries that hold it.
 */
#include "security/instlog/EventDesc.h"

#include <climits>
#include <iterator>
#include <map>
#include <utility>

namespace NInstLog {

namespace {

constexpr size_t kMaxTexts = 8;

std::map<std::pair<int32_t, int32_t>, TEventDescPtr>& Table() {
  static std::map<std::pair<int32_t, int32_t>, TEventDescPtr> table;
  return table;
}

}  // namespace

SEventDesc::SEventDesc(int32_t groupValue, int32_t code, int32_t variantValue, int32_t nameIdValue,
                       std::shared_ptr<const CFmtNum::CExpandType> converterValue, int32_t visibilityValue,
                       std::initializer_list<CStr> textList)
    : group(groupValue),
      eventCode(code),
      variant(variantValue),
      nameId(nameIdValue),
      converter(std::move(converterValue)),
      visibility(visibilityValue) {
  for (const CStr& text : textList) {
    // The limit counts kept texts only: of ten texts with two empty, the other eight all stay.
    if (texts.size() == kMaxTexts) break;
    if (!text.IsEmpty()) texts.push_back(text);
  }
}

void RegisterEventDesc(TEventDescPtr desc) {
  if (!desc) return;
  auto key = std::make_pair(desc->eventCode, desc->variant);
  Table()[key] = std::move(desc);
}

TEventDescPtr FindEventDesc(int32_t eventCode, int32_t variant) {
  const auto& table = Table();
  if (variant >= 0) {
    auto it = table.find({eventCode, variant});
    return it == table.end() ? EmptyEventDesc() : it->second;
  }
  // This finds the first key past the code, so the one before it is the candidate. With keys
  // (2,1), (2,3) and (4,1), codes 2 and 3 both step back to (2,3), and the code check below
  // rejects it for 3.
  auto next = table.upper_bound({eventCode, INT32_MAX});
  if (next == table.begin()) return EmptyEventDesc();
  auto last = std::prev(next);
  return last->first.first == eventCode ? last->second : EmptyEventDesc();
}

void ListEventDescs(std::vector<TEventDescPtr>& out) {
  for (const auto& [key, desc] : Table()) out.push_back(desc);
}

const TEventDescPtr& EmptyEventDesc() {
  static const TEventDescPtr empty = std::make_shared<const SEventDesc>();
  return empty;
}

void RegisterCategoryDescs() {
  for (int32_t c = 0; c < kCategoryCount; ++c)
    RegisterEventDesc(std::make_shared<const SEventDesc>(c, c, 1, kCategoryNameId + c, nullptr, 0));
}

}  // namespace NInstLog
