// The metadata layer: a process-wide registry of member descriptions by class, and the value
// trees those descriptions make of live objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/files/BaseDataContainer.h"
#include "foundation/text/Format.h"
#include "foundation/text/Str.h"

namespace NMeta {

// One node of a value tree: the value's raw text, its display text and its label, then the nodes
// of its members and the nodes of its base-class parts.
struct STypeValue {
  CStr value;
  CStr display;
  CStr label;
  std::vector<STypeValue> members;
  std::vector<STypeValue> bases;

  STypeValue() = default;
  // The label is evaluated now; an empty function gives the empty label.
  STypeValue(CStr valueText, CStr displayText, const TextFunction& labelFunction);
  // Exact comparison of texts, then of both lists node by node.
  bool operator==(const STypeValue& other) const;
};

// What a description function is asked to describe: the address of the value (null for none),
// the label to give it, and an auxiliary address (null unless the entry asks for one).
struct SMemberDesc {
  const void* address = nullptr;
  TextFunction label;
  const void* auxAddress = nullptr;
};

// Appends what it describes to the node and answers the node.
using DescribeFunction = std::function<STypeValue&(const SMemberDesc&, STypeValue&)>;

// A registry entry of a class, and likewise the static description of one member: the
// description function, the name, the member's byte position, and an auxiliary member position
// that is handed along when the flag is set.
struct STypeEntry {
  DescribeFunction describe;
  TextFunction name;
  size_t position = 0;
  bool hasAuxiliary = false;
  size_t auxiliaryPosition = 0;
};
using SMemberEntry = STypeEntry;

// A deferred text answering the empty text, shared by the whole process.
const TextFunction& EmptyTextFunction();

// Maps the run-time type of a class to its entry. Filled by start-up initialisers; not locked.
class CTypeRegistry {
 public:
  CTypeRegistry();
  // Enters the entry unless the type has one already; answers whether it was entered.
  bool Register(const std::type_info& type, STypeEntry entry);
  // The type's entry, or the static empty entry for a type never registered.
  const STypeEntry& Find(const std::type_info& type) const;
  size_t GetCount() const { return m_entries.size(); }

 private:
  std::unordered_map<std::type_index, STypeEntry> m_entries;
};

// The registry, holding from its first use the value types below the metadata layer (CFileSpec).
CTypeRegistry& GetTypeRegistry();
// Enters those value types; answers whether all were new.
bool RegisterFoundationTypes(CTypeRegistry& registry);
const STypeEntry& FindTypeEntry(const std::type_info& type);
template <typename T>
const STypeEntry& FindTypeEntry() {
  return FindTypeEntry(typeid(T));
}

// Appends a node whose raw and display texts are the no-value text, with the request's label.
STypeValue& AddEmptyMember(const SMemberDesc& desc, STypeValue& node);
// The same with the empty label.
STypeValue& AddEmptyMember(STypeValue& node);

// The description function of a class over its ordered member entries: a null address gives the
// empty member; otherwise each entry with a function is asked for address + its position.
DescribeFunction MemberListFunction(std::vector<SMemberEntry> members);
// A registry entry made of a type name and the member list.
STypeEntry MakeTypeEntry(TextFunction name, std::vector<SMemberEntry> members);

// Member kinds. Each describes the value at the request's address (address + position within the
// enclosing object) and gives the empty member for a null address.
// A text: raw text as it is; display text by the formatter, else the text in double quotes.
SMemberEntry DescribeTextMember(size_t position, TextFunction label, std::function<CStr(const CStr&)> formatter = {});
// A signed 16-bit value in decimal; display text by valueText when given.
SMemberEntry DescribeInt16Member(size_t position, TextFunction label, std::function<CStr(int16_t)> valueText = {});
// A signed 32-bit value in decimal; display text by valueText when given.
SMemberEntry DescribeInt32Member(size_t position, TextFunction label, std::function<CStr(int32_t)> valueText = {});
// A double in general notation with 14 significant digits.
SMemberEntry DescribeDoubleMember(size_t position, TextFunction label);
// A 16-bit or 32-bit (width 2 or 4) enumeration: "%d" of the value; display text by valueText,
// the no-value text when that is empty.
SMemberEntry DescribeEnumMember(size_t position, TextFunction label, std::function<CStr(int32_t)> valueText,
                                size_t width = 4);

// A path (CFileSpec): its full path as a text member (display text by the formatter, else the path in
// double quotes).
SMemberEntry DescribeFileSpecMember(size_t position, TextFunction label,
                                    std::function<CStr(const CStr&)> formatter = {});

// A member left out of the tree.
SMemberEntry DescribeHiddenMember();

// A fixed array of count elements of one kind at a fixed stride: a node {empty, empty, label} holding,
// for element i in turn, the member nodes its kind makes, each renamed to elementName(i) followed by its
// own name (base-part nodes of an element are dropped).
SMemberEntry DescribeIndexedArray(size_t position, TextFunction label, SMemberEntry elementKind, size_t count,
                                  size_t stride, std::function<CStr(size_t)> elementName);
// A std::vector<double>: a node {empty, empty, label} with one number node for each value, named by
// its position.
SMemberEntry DescribeDoubleVector(size_t position, TextFunction label);
// The name of element i by position: "%u" of i + 1.
CStr PositionName(size_t index);

// Describes the object at address as registered for type into node: nothing when the type has
// no description.
STypeValue& DescribeInto(const std::type_info& type, const void* address, const TextFunction& label, STypeValue& node);

// A nested record (a member of static type T; by its dynamic type when T is polymorphic): a node {empty,
// empty, label} filled by the entry of the member's dynamic type and appended to the members.
template <typename T>
SMemberEntry DescribeNestedRecord(size_t position, TextFunction label) {
  SMemberEntry entry;
  entry.position = position;
  entry.name = label ? std::move(label) : EmptyTextFunction();
  entry.describe = [](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return AddEmptyMember(desc, node);
    const T* object = static_cast<const T*>(desc.address);
    STypeValue child(CStr(), CStr(), desc.label);
    if constexpr (std::is_polymorphic_v<T>) {
      DescribeInto(typeid(*object), dynamic_cast<const void*>(object), FindTypeEntry(typeid(*object)).name, child);
    } else {
      DescribeInto(typeid(T), object, FindTypeEntry(typeid(T)).name, child);
    }
    node.members.push_back(std::move(child));
    return node;
  };
  return entry;
}

// The part of a Derived object that belongs to Base, described by Base's entry into a node
// appended to the base parts.
template <typename Derived, typename Base>
SMemberEntry DescribeBasePart() {
  SMemberEntry entry;
  entry.name = EmptyTextFunction();
  entry.describe = [](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return AddEmptyMember(desc, node);
    const Base* base = static_cast<const Derived*>(desc.address);
    STypeValue child(CStr(), CStr(), desc.label);
    DescribeInto(typeid(Base), base, FindTypeEntry(typeid(Base)).name, child);
    node.bases.push_back(std::move(child));
    return node;
  };
  return entry;
}

// Applies a kind to a data member reached through a member pointer instead of a byte position.
template <typename T, typename M>
SMemberEntry MemberOf(M T::*member, SMemberEntry kind) {
  DescribeFunction inner = std::move(kind.describe);
  kind.position = 0;
  kind.describe = [member, inner](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return AddEmptyMember(desc, node);
    SMemberDesc sub = desc;
    sub.address = &(static_cast<const T*>(desc.address)->*member);
    return inner ? inner(sub, node) : node;
  };
  return kind;
}

// Applies a kind to the object that a pointer-like member (raw or owning pointer) points to; a null
// pointer gives the empty member with the kind's label.
template <typename Pointer>
SMemberEntry ThroughPointer(SMemberEntry kind) {
  DescribeFunction inner = std::move(kind.describe);
  kind.describe = [inner](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return AddEmptyMember(desc, node);
    const Pointer& pointer = *static_cast<const Pointer*>(desc.address);
    if (!pointer) return AddEmptyMember(desc, node);
    SMemberDesc sub = desc;
    sub.address = &*pointer;
    return inner ? inner(sub, node) : node;
  };
  return kind;
}

// Applies a kind to a value that a getter answers from the object (a member reached through its
// accessor rather than its storage).
template <typename T, typename Getter>
SMemberEntry MakeMemberAccessor(Getter getter, SMemberEntry kind) {
  DescribeFunction inner = std::move(kind.describe);
  kind.position = 0;
  kind.describe = [getter, inner](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return AddEmptyMember(desc, node);
    const auto value = getter(*static_cast<const T*>(desc.address));
    SMemberDesc sub = desc;
    sub.address = &value;
    return inner ? inner(sub, node) : node;
  };
  return kind;
}

// Registers T with its type name and ordered members; a type already registered keeps its entry.
template <typename T>
bool RegisterType(TextFunction name, std::vector<SMemberEntry> members) {
  return GetTypeRegistry().Register(typeid(T), MakeTypeEntry(std::move(name), std::move(members)));
}

// A static object whose construction registers a class at start-up.
template <typename T>
struct TTypeRegistration {
  TTypeRegistration(TextFunction name, std::vector<SMemberEntry> members) {
    RegisterType<T>(std::move(name), std::move(members));
  }
};

// The value tree of an object through the registration of its dynamic type; the empty node for a
// null object or a type without a description.
template <typename T>
STypeValue DescribeObject(const T* object, const TextFunction& label = {}) {
  STypeValue node;
  if (!object) return node;
  if constexpr (std::is_polymorphic_v<T>) {
    DescribeInto(typeid(*object), dynamic_cast<const void*>(object), label, node);
  } else {
    DescribeInto(typeid(T), object, label, node);
  }
  return node;
}

// The value tree of a live subset, as the editor host records it; the subset carries no label.
template <typename TSubset>
STypeValue DescribeSubset(const TSubset* subset) {
  return DescribeObject(subset);
}

}  // namespace NMeta
