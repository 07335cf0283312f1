/*
 * Builds trees of labelled texts that describe objects in memory, driven by tables of members.
 * Each Describe function returns an entry whose closure reads a value at an address and appends a
 * node with its raw text, display text and label. MemberListFunction joins such entries into a
 * description of a whole type, turning member positions into addresses, and the registry finds
 * that description by type. Array kinds run an element's closure and number the results. A null
 * address gives a placeholder node instead of a read.
 */
#include "persistence/containers/Meta.h"

#include <locale>
#include <sstream>
#include <string>

namespace NMeta {
namespace {

CStr DecimalText(int64_t value) { return CStr::FromUtf8(std::to_string(value)); }

// Shared answer for unregistered types; its empty describe is what DescribeInto tests for.
const STypeEntry& EmptyEntry() {
  static const STypeEntry entry{{}, EmptyTextFunction(), 0, false, 0};
  return entry;
}

const unsigned char* Offset(const void* address, size_t position) {
  return static_cast<const unsigned char*>(address) + position;
}

// Appends {value, display, label} to the node's members.
STypeValue& AppendMember(STypeValue& node, CStr value, CStr display, const TextFunction& label) {
  node.members.emplace_back(std::move(value), std::move(display), label);
  return node;
}

// A missing label becomes the empty text function, so name can be called without a test.
SMemberEntry MakeKind(size_t position, TextFunction label, DescribeFunction describe) {
  SMemberEntry entry;
  entry.describe = std::move(describe);
  entry.name = label ? std::move(label) : EmptyTextFunction();
  entry.position = position;
  return entry;
}

}  // namespace

// The label function runs here, once; the node keeps the resulting text, not the function.
STypeValue::STypeValue(CStr valueText, CStr displayText, const TextFunction& labelFunction)
    : value(std::move(valueText)), display(std::move(displayText)) {
  if (labelFunction) label = labelFunction();
}

// Compares texts, then members and bases recursively and in order, so the same children in another
// order are unequal.
bool STypeValue::operator==(const STypeValue& other) const {
  return value.Text() == other.value.Text() && display.Text() == other.display.Text() &&
         label.Text() == other.label.Text() && members == other.members && bases == other.bases;
}

const TextFunction& EmptyTextFunction() {
  static const TextFunction empty = [] { return CStr(); };
  return empty;
}

CTypeRegistry::CTypeRegistry() : m_entries(8) { m_entries.max_load_factor(1.0f); }

// The first registration of a type wins; a second one leaves it in place and answers false.
bool CTypeRegistry::Register(const std::type_info& type, STypeEntry entry) {
  return m_entries.emplace(std::type_index(type), std::move(entry)).second;
}

const STypeEntry& CTypeRegistry::Find(const std::type_info& type) const {
  auto it = m_entries.find(std::type_index(type));
  return it == m_entries.end() ? EmptyEntry() : it->second;
}

CTypeRegistry& GetTypeRegistry() {
  static CTypeRegistry registry;
  // Runs once, on the first call. The registry is passed as an argument because calling
  // GetTypeRegistry from inside the registration would re-enter this initialization.
  static const bool kFoundationTypes = RegisterFoundationTypes(registry);
  (void)kFoundationTypes;
  return registry;
}

const STypeEntry& FindTypeEntry(const std::type_info& type) { return GetTypeRegistry().Find(type); }

STypeValue& AddEmptyMember(const SMemberDesc& desc, STypeValue& node) {
  return AppendMember(node, NoValueText(), NoValueText(), desc.label);
}

STypeValue& AddEmptyMember(STypeValue& node) { return AddEmptyMember(SMemberDesc{}, node); }

DescribeFunction MemberListFunction(std::vector<SMemberEntry> members) {
  return [members = std::move(members)](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    // A null object gives one placeholder under its own label, not one per member. It must be
    // caught here, since adding a position to null would yield an address that passes the members'
    // own null tests.
    if (!desc.address) return AddEmptyMember(desc, node);
    for (const SMemberEntry& member : members) {
      if (!member.describe) continue;
      SMemberDesc request;
      // Positions are byte offsets from the start of the described object: with the object at 1000
      // and position 16, the member is read at 1016.
      request.address = Offset(desc.address, member.position);
      request.label = member.name;
      request.auxAddress = member.hasAuxiliary ? Offset(desc.address, member.auxiliaryPosition) : nullptr;
      member.describe(request, node);
    }
    return node;
  };
}

STypeEntry MakeTypeEntry(TextFunction name, std::vector<SMemberEntry> members) {
  STypeEntry entry;
  entry.describe = MemberListFunction(std::move(members));
  entry.name = name ? std::move(name) : EmptyTextFunction();
  return entry;
}

// An unregistered type leaves the node unchanged, without a placeholder.
STypeValue& DescribeInto(const std::type_info& type, const void* address, const TextFunction& label, STypeValue& node) {
  const STypeEntry& entry = FindTypeEntry(type);
  if (!entry.describe) return node;
  SMemberDesc request;
  request.address = address;
  request.label = label;
  return entry.describe(request, node);
}

SMemberEntry DescribeTextMember(size_t position, TextFunction label, std::function<CStr(const CStr&)> formatter) {
  return MakeKind(position, std::move(label),
                  [formatter = std::move(formatter)](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
                    if (!desc.address) return AddEmptyMember(desc, node);
                    const CStr& text = *static_cast<const CStr*>(desc.address);
                    // Only the display text is formatted or put in quotes; the value keeps the raw
                    // text.
                    CStr display = formatter ? formatter(text) : FormatStr(CStr(u"\"%s\""), text);
                    return AppendMember(node, text, std::move(display), desc.label);
                  });
}

SMemberEntry DescribeInt16Member(size_t position, TextFunction label, std::function<CStr(int16_t)> valueText) {
  return MakeKind(position, std::move(label),
                  [valueText = std::move(valueText)](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
                    if (!desc.address) return AddEmptyMember(desc, node);
                    int16_t value = *static_cast<const int16_t*>(desc.address);
                    CStr text = DecimalText(value);
                    // Without a valueText function the display repeats the decimal number.
                    CStr display = valueText ? valueText(value) : text;
                    return AppendMember(node, std::move(text), std::move(display), desc.label);
                  });
}

SMemberEntry DescribeInt32Member(size_t position, TextFunction label, std::function<CStr(int32_t)> valueText) {
  return MakeKind(position, std::move(label),
                  [valueText = std::move(valueText)](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
                    if (!desc.address) return AddEmptyMember(desc, node);
                    int32_t value = *static_cast<const int32_t*>(desc.address);
                    CStr text = DecimalText(value);
                    CStr display = valueText ? valueText(value) : text;
                    return AppendMember(node, std::move(text), std::move(display), desc.label);
                  });
}

// Fills a place in a member list while adding nothing to the node.
SMemberEntry DescribeHiddenMember() {
  return MakeKind(0, {}, [](const SMemberDesc&, STypeValue& node) -> STypeValue& { return node; });
}

SMemberEntry DescribeDoubleMember(size_t position, TextFunction label) {
  return MakeKind(position, std::move(label), [](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return AddEmptyMember(desc, node);
    std::wostringstream out;
    // The classic locale keeps the decimal point a dot and leaves out digit grouping, whatever the
    // global locale is.
    out.imbue(std::locale::classic());
    // Fourteen significant digits hide binary rounding: 0.1 + 0.2 gives 0.3. Doubles that differ
    // only beyond that get the same text.
    out.precision(14);
    out << *static_cast<const double*>(desc.address);
    const std::wstring wide = out.str();
    // Number text is plain ASCII, so each wide character fits one UTF-16 unit.
    CStr text(std::u16string(wide.begin(), wide.end()));
    return AppendMember(node, text, text, desc.label);
  });
}

SMemberEntry DescribeEnumMember(size_t position, TextFunction label, std::function<CStr(int32_t)> valueText,
                                size_t width) {
  return MakeKind(position, std::move(label),
                  [valueText = std::move(valueText), width](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
                    if (!desc.address) return AddEmptyMember(desc, node);
                    // Width must match the size of the stored enum: 2 reads a signed 16-bit value,
                    // so 0xFFFF becomes -1, and other widths read 32 bits.
                    int32_t value = width == 2 ? *static_cast<const int16_t*>(desc.address)
                                               : *static_cast<const int32_t*>(desc.address);
                    CStr display = valueText ? valueText(value) : CStr();
                    // A number without a name shows the no-value text, while its value text still
                    // holds the number.
                    if (display.IsEmpty()) display = NoValueText();
                    return AppendMember(node, DecimalText(value), std::move(display), desc.label);
                  });
}

SMemberEntry DescribeIndexedArray(size_t position, TextFunction label, SMemberEntry elementKind, size_t count,
                                  size_t stride, std::function<CStr(size_t)> elementName) {
  DescribeFunction element = std::move(elementKind.describe);
  const size_t offset = elementKind.position;
  return MakeKind(position, std::move(label),
                  [element, offset, count, stride, elementName = std::move(elementName)](
                      const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
                    if (!desc.address) return AddEmptyMember(desc, node);
                    STypeValue array(CStr(), CStr(), desc.label);
                    const auto* base = static_cast<const unsigned char*>(desc.address);
                    // An element kind without a describe function gives an array node with no
                    // children.
                    for (size_t i = 0; i < count && element; ++i) {
                      STypeValue scratch;
                      SMemberDesc request;
                      // Stride is the distance between elements and offset the place of the
                      // described value inside one. With base 1000, stride 24 and offset 8,
                      // element 2 is read at 1056.
                      request.address = base + i * stride + offset;
                      request.label = EmptyTextFunction();
                      // Elements are described into a scratch node so that their labels can be
                      // prefixed before they join the array: a child labelled X of the second
                      // element becomes 2X by default.
                      element(request, scratch);
                      const CStr name = elementName ? elementName(i) : PositionName(i);
                      for (STypeValue& child : scratch.members) {
                        child.label = name + child.label;
                        array.members.push_back(std::move(child));
                      }
                    }
                    node.members.push_back(std::move(array));
                    return node;
                  });
}

SMemberEntry DescribeDoubleVector(size_t position, TextFunction label) {
  // The element kind is built once and shared by all values; its own position and label go unused,
  // as each request supplies both.
  const DescribeFunction element = DescribeDoubleMember(0, {}).describe;
  return MakeKind(position, std::move(label), [element](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return AddEmptyMember(desc, node);
    const auto& values = *static_cast<const std::vector<double>*>(desc.address);
    STypeValue list(CStr(), CStr(), desc.label);
    for (size_t i = 0; i < values.size(); ++i) {
      SMemberDesc request;
      request.address = &values[i];
      const CStr name = PositionName(i);
      request.label = [name] { return name; };
      element(request, list);
    }
    // An empty vector still adds its list node, just without children.
    node.members.push_back(std::move(list));
    return node;
  });
}

// Names count from 1, so index 0 gives "1".
CStr PositionName(size_t index) { return CStr::FromUtf8(std::to_string(index + 1)); }

}  // namespace NMeta
