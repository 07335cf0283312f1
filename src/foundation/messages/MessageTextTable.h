// Instrument messages as text: message numbers map to string ids through registered ranges, and the
// bracketed tags of the text are expanded with the message's values. The values used are recorded as
// fields so that a stored message can be expanded again later, in the units then current.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"

struct SConvertedValue {
  CStr text;
  double value = 0;
};

struct SMessageField {
  enum : int32_t { kText = 0, kNumeric = 1 };

  int32_t kind = kNumeric;
  double value = 0;
  CStr text;
};

namespace CFmtNum {

// Base of the objects handed to expansions as their context; converters cast to what they understand.
class CExpandContext {
 public:
  virtual ~CExpandContext() = default;
};
using TExpandContextPtr = std::shared_ptr<const CExpandContext>;

// What a converter records for its tag (GetFieldKind).
enum EFieldKind : int32_t { kRecordNumeric = 0, kRecordText = 1, kRecordNothing = 2 };

// Converter of a named tag.
class CExpandType {
 public:
  virtual ~CExpandType() = default;
  // The text of a value and the value as kept.
  virtual SConvertedValue Convert(double value, const CStr& tag) const;
  virtual CStr ConvertInContext(double value, const CExpandContext& context, const CStr& tag) const;
  // A text that needs no value (such as a unit label).
  virtual CStr GetText() const;
  virtual CStr GetTextInContext(const CExpandContext& context, const CStr& tag) const;
  // True when the tag consumes one value.
  virtual bool TakesValue() const { return false; }
  virtual bool NeedsContext() const { return false; }
  virtual int32_t GetFieldKind() const { return kRecordNothing; }
  virtual std::shared_ptr<CExpandType> Clone() const = 0;
};

// Formats the value as the typed number T in the user's current unit.
template <typename T>
class TBasicConverter : public CExpandType {
 public:
  SConvertedValue Convert(double value, const CStr&) const override { return {T(value).FormatValue(), value}; }
  bool TakesValue() const override { return true; }
  int32_t GetFieldKind() const override { return kRecordNumeric; }
  std::shared_ptr<CExpandType> Clone() const override { return std::make_shared<TBasicConverter>(*this); }
};

// The label of the current unit of the typed number T.
template <typename T>
class TBasicUnitsConverter : public CExpandType {
 public:
  CStr GetText() const override { return T().GetUnitLabel(); }
  int32_t GetFieldKind() const override { return kRecordNothing; }
  std::shared_ptr<CExpandType> Clone() const override { return std::make_shared<TBasicUnitsConverter>(*this); }
};

}  // namespace CFmtNum

// Numbers first to end-1 map to the string ids base + (number - first). Ranges are tried in the order
// of registration; with none registered a number is its own string id.
void AddTextIdRange(int32_t first, int32_t end, int32_t base);
inline void RegisterMessageRange(int32_t first, int32_t end, int32_t base) { AddTextIdRange(first, end, base); }
// Registers a copy of the converter under the upper-cased tag (brackets included); a later
// registration under the same tag replaces the earlier one.
void RegisterTextTag(const CStr& tag, const CFmtNum::CExpandType& converter);
inline void RegisterToken(const CStr& tag, const CFmtNum::CExpandType& converter) { RegisterTextTag(tag, converter); }
// The string id of a message number; 0 when no range holds it.
uint32_t MessageTextId(int32_t number);

// The text of the message with its tags expanded from the values; appends one field per recorded tag.
CStr ExpandMessageText(int32_t number, const std::vector<double>& values, const CFmtNum::TExpandContextPtr& context,
                       std::vector<SMessageField>& fields);
// The same expansion, taking values and texts from fields recorded before.
CStr ReexpandMessageText(int32_t number, const std::vector<SMessageField>& fields,
                         const CFmtNum::TExpandContextPtr& context);

struct SExpandedMessage {
  std::vector<SMessageField> fields;
  CStr text;

  static SExpandedMessage SExpandedMessageFromValues(int32_t number, const std::vector<double>& values,
                                                     const CFmtNum::TExpandContextPtr& context);
  static SExpandedMessage SExpandedMessageFromFields(int32_t number, const std::vector<SMessageField>& fields,
                                                     const CFmtNum::TExpandContextPtr& context);
};

// Empties both tables.
void ResetMessageTextTableForTest();
