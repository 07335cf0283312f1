/*
 * Turns a message number and its values into text. Expand finds the string id through the
 * registered ranges, loads the text and copies it piece by piece, giving each bracketed tag to
 * ExpandTag. Tags draw on a CValueSource in text order, so one cursor decides which value belongs
 * to which tag. A first expansion reads raw values and records fields; a later one reads those
 * fields and records nothing. Ranges and converters sit in one shared table and have to be
 * registered before the messages that use them are expanded.
 */
#include "foundation/messages/MessageTextTable.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

struct STextIdRange {
  int32_t first, end, base;
};

struct STables {
  std::vector<STextIdRange> ranges;
  std::unordered_map<std::u16string, std::shared_ptr<CFmtNum::CExpandType>> tags;
};

// A function-local static is built on first use, so registrations made during static
// initialization already find the tables constructed.
STables& Tables() {
  static STables tables;
  return tables;
}

// The pointer belongs to the table and is good only until its tag is registered again or the
// tables are reset.
const CFmtNum::CExpandType* FindConverter(const CStr& tag) {
  CStr key(tag);
  key.MakeUpper();
  auto& tags = Tables().tags;
  auto it = tags.find(key.Text());
  return it == tags.end() ? nullptr : it->second.get();
}

// Where the values of the tags come from: the message's values, or the fields recorded before.
class CValueSource {
 public:
  // Exactly one of the two pointers is non-null, and it selects the mode. The vectors are not
  // copied and must outlive the source.
  CValueSource(const std::vector<double>* values, const std::vector<SMessageField>* fields)
      : m_values(values), m_fields(fields) {}

  bool Reexpanding() const { return m_fields != nullptr; }

  // False means the source has run out, and x is left alone. A text field read as a number gives 0
  // but still moves the cursor, so the tags after it keep their own fields.
  bool TakeNumber(double& x) {
    if (m_values) {
      if (m_next >= m_values->size()) return false;
      x = (*m_values)[m_next++];
      return true;
    }
    if (m_next >= m_fields->size()) return false;
    const SMessageField& f = (*m_fields)[m_next++];
    x = f.kind == SMessageField::kNumeric ? f.value : 0;
    return true;
  }

  // Re-expansion only.
  bool TakeText(CStr& text) {
    if (m_next >= m_fields->size()) return false;
    const SMessageField& f = (*m_fields)[m_next++];
    text = f.kind == SMessageField::kText ? f.text : CStr();
    return true;
  }

 private:
  const std::vector<double>* m_values;
  const std::vector<SMessageField>* m_fields;
  size_t m_next = 0;
};

// The first snprintf only measures. The second needs one more byte for the terminator, which the
// resize cuts off again.
CStr FormatC(const char* format, auto... args) {
  int length = std::snprintf(nullptr, 0, format, args...);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, args...);
  text.resize(static_cast<size_t>(length));
  return CStr::FromUtf8(text);
}

// Seconds, rounded, at least 1.
CStr SecondsText(double x) {
  double r = std::trunc(x + 0.5);
  // Written as a negation so that NaN also becomes 1. With the upper limit below, the cast to int
  // stays in range: 2.5 gives "3", 0.2 gives "1".
  if (!(r >= 1)) r = 1;
  if (r > INT_MAX) r = INT_MAX;
  return FormatC("%i", static_cast<int>(r));
}

// More digits than a double holds are of no use; the cap keeps the count a small int.
constexpr int kMaxDecimals = 340;

CStr FixedText(double x, int decimals) { return FormatC("%.*f", decimals, x); }

// fields is null on re-expansion, where the recorded fields must stay as they were.
void Record(std::vector<SMessageField>* fields, int32_t kind, double value, const CStr& text) {
  if (fields) fields->push_back(SMessageField{kind, value, text});
}

CStr ExpandTag(const CStr& tag, CValueSource& source, const CFmtNum::TExpandContextPtr& context,
               std::vector<SMessageField>* fields) {
  double x = 0;
  // Tested ahead of the converter table, so a converter registered as "[SEC]" is not reached for
  // this tag.
  if (tag.IsEqualText(u"[SEC]")) {
    if (!source.TakeNumber(x)) return tag;
    Record(fields, SMessageField::kNumeric, x, CStr());
    return SecondsText(x);
  }
  // The digits after the bracket give the decimals: "[2]" with 3.14159 gives "3.14". Capping at
  // every digit keeps the count from overflowing however long the run is.
  if (tag.GetLength() > 1 && tag.GetAt(1) >= u'0' && tag.GetAt(1) <= u'9') {
    int decimals = 0;
    for (int i = 1; i < tag.GetLength() && tag.GetAt(i) >= u'0' && tag.GetAt(i) <= u'9'; ++i)
      decimals = std::min(decimals * 10 + (tag.GetAt(i) - u'0'), kMaxDecimals);
    if (!source.TakeNumber(x)) return tag;
    Record(fields, SMessageField::kNumeric, x, CStr());
    return FixedText(x, decimals);
  }

  const CFmtNum::CExpandType* converter = FindConverter(tag);
  if (!converter) return tag;
  const bool inContext = converter->NeedsContext() && context != nullptr;
  const int32_t fieldKind = converter->GetFieldKind();
  CStr text;
  // The kind decides this before TakesValue does, so a converter that records text is not called
  // again and its old wording survives a change of units.
  if (source.Reexpanding() && fieldKind == CFmtNum::kRecordText) {
    // The text recorded at the first expansion stands.
    source.TakeText(text);
  } else if (converter->TakesValue()) {
    if (!source.TakeNumber(x)) return tag;
    text = inContext ? converter->ConvertInContext(x, *context, tag) : converter->Convert(x, tag).text;
  } else {
    text = inContext ? converter->GetTextInContext(*context, tag) : converter->GetText();
    // A numeric converter that takes no value still recorded a field holding 0 the first time.
    // Skipping it here keeps the cursor in step for the following tags.
    if (source.Reexpanding() && fieldKind == CFmtNum::kRecordNumeric) source.TakeNumber(x);  // its placeholder
  }
  if (fieldKind == CFmtNum::kRecordNumeric)
    Record(fields, SMessageField::kNumeric, x, CStr());
  else if (fieldKind == CFmtNum::kRecordText)
    Record(fields, SMessageField::kText, 0, text);
  // A converter with nothing to say leaves its tag visible in the message; the field recorded
  // above stays.
  return text.IsEmpty() ? tag : text;
}

CStr Expand(int32_t number, CValueSource& source, const CFmtNum::TExpandContextPtr& context,
            std::vector<SMessageField>* fields) {
  uint32_t id = MessageTextId(number);
  if (id == 0) return {};
  const CStr text = CStr::CStrFromId(id);
  CStr out;
  int pos = 0;
  while (pos < text.GetLength()) {
    int open = text.FindChar(u'[', pos);
    if (open < 0) {
      out.Append(text.Mid(pos));
      break;
    }
    out.Append(text.Mid(pos, open - pos));
    int close = text.FindChar(u']', open + 1);
    // Without a closing bracket the whole rest of the text counts as the tag. Either way end lies
    // beyond open, so the loop moves forward.
    int end = close < 0 ? text.GetLength() : close + 1;
    out.Append(ExpandTag(text.Mid(open, end - open), source, context, fields));
    pos = end;
  }
  return out;
}

}  // namespace

namespace CFmtNum {

// The defaults give empty text, so a converter that overrides none of the methods used for it
// leaves its tag unexpanded.
SConvertedValue CExpandType::Convert(double, const CStr&) const { return {}; }
CStr CExpandType::ConvertInContext(double, const CExpandContext&, const CStr&) const { return {}; }
CStr CExpandType::GetText() const { return {}; }
CStr CExpandType::GetTextInContext(const CExpandContext&, const CStr&) const { return {}; }

}  // namespace CFmtNum

void AddTextIdRange(int32_t first, int32_t end, int32_t base) { Tables().ranges.push_back({first, end, base}); }

void RegisterTextTag(const CStr& tag, const CFmtNum::CExpandType& converter) {
  CStr key(tag);
  key.MakeUpper();
  // The table keeps a clone, so the caller may pass a temporary.
  Tables().tags[key.Text()] = converter.Clone();
}

uint32_t MessageTextId(int32_t number) {
  const auto& ranges = Tables().ranges;
  int64_t id = 0;
  if (ranges.empty()) {
    id = number;
  } else {
    for (const STextIdRange& r : ranges) {
      if (r.first <= number && number < r.end) {
        // Computed in 64 bits because the sum can leave the 32-bit range. With first 100, end 200
        // and base 5000, number 150 gives 5050 and number 200 is not matched.
        id = static_cast<int64_t>(r.base) + number - r.first;
        break;
      }
    }
  }
  // Results that are negative or too large also become 0, which Expand answers with empty text.
  return id > 0 && id <= UINT32_MAX ? static_cast<uint32_t>(id) : 0;
}

CStr ExpandMessageText(int32_t number, const std::vector<double>& values, const CFmtNum::TExpandContextPtr& context,
                       std::vector<SMessageField>& fields) {
  CValueSource source(&values, nullptr);
  // New fields are added behind those already in the vector; a caller that reuses one must empty
  // it first.
  return Expand(number, source, context, &fields);
}

CStr ReexpandMessageText(int32_t number, const std::vector<SMessageField>& fields,
                         const CFmtNum::TExpandContextPtr& context) {
  CValueSource source(nullptr, &fields);
  return Expand(number, source, context, nullptr);
}

SExpandedMessage SExpandedMessage::SExpandedMessageFromValues(int32_t number, const std::vector<double>& values,
                                                              const CFmtNum::TExpandContextPtr& context) {
  SExpandedMessage message;
  message.text = ExpandMessageText(number, values, context, message.fields);
  return message;
}

SExpandedMessage SExpandedMessage::SExpandedMessageFromFields(int32_t number, const std::vector<SMessageField>& fields,
                                                              const CFmtNum::TExpandContextPtr& context) {
  SExpandedMessage message;
  // The fields are kept with the new text so that the message can be expanded again.
  message.fields = fields;
  message.text = ReexpandMessageText(number, message.fields, context);
  return message;
}

void ResetMessageTextTableForTest() { Tables() = STables(); }
