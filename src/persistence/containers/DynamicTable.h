// Growable element tables with a default element, and their record forms.
#pragma once

#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/files/BaseDataContainer.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/containers/Meta.h"

// A default element and the elements; counts and indexes are 16-bit. The integer arguments are
// options of the declaring classes and do not change the stored forms.
template <typename T, int Option1 = 0, int Option2 = 0>
class TDynamicTableBase : public NMeta::IsIterable {
 public:
  static constexpr uint16_t kNoIndex = 0xFFFF;

  TDynamicTableBase() = default;
  explicit TDynamicTableBase(T defaultElement) : m_default(std::move(defaultElement)) {}
  virtual ~TDynamicTableBase() = default;

  // Copies the elements of the other table.
  virtual void Assign(const TDynamicTableBase& other) {
    if (this != &other) m_elements = other.m_elements;
  }
  virtual bool RemoveAt(uint16_t index) {
    if (index >= m_elements.size()) return false;
    m_elements.erase(m_elements.begin() + index);
    return true;
  }
  virtual void Clear() { m_elements.clear(); }
  // Shrinking erases from the end; growing appends copies of the default element.
  virtual uint16_t Resize(uint16_t count) {
    m_elements.resize(count, m_default);
    return GetCount();
  }

  uint16_t GetCount() const { return static_cast<uint16_t>(m_elements.size()); }
  bool IsEmpty() const { return m_elements.empty(); }
  // The default element outside the table.
  const T& GetAt(uint16_t index) const { return index < m_elements.size() ? m_elements[index] : m_default; }
  const T& operator[](uint16_t index) const { return GetAt(index); }
  // Null outside the table.
  T* GetPtrAt(uint16_t index) { return index < m_elements.size() ? &m_elements[index] : nullptr; }
  bool SetAt(uint16_t index, T element) {
    if (index >= m_elements.size()) return false;
    m_elements[index] = std::move(element);
    return true;
  }
  // Appends; answers the new index, or kNoIndex when the table is full.
  uint16_t Add(T element) {
    if (m_elements.size() >= kNoIndex) return kNoIndex;
    m_elements.push_back(std::move(element));
    return static_cast<uint16_t>(m_elements.size() - 1);
  }
  const T& GetDefault() const { return m_default; }
  void SetDefault(T element) { m_default = std::move(element); }

  auto begin() const { return m_elements.begin(); }
  auto end() const { return m_elements.end(); }
  auto begin() { return m_elements.begin(); }
  auto end() { return m_elements.end(); }

 protected:
  T m_default{};
  std::vector<T> m_elements;
};

// A table of fixed-size elements stored as their images: count (2 bytes), the default element's
// image, then the elements' images.
template <typename T, int Option1 = 0, int Option2 = 0>
class TDynamicTable : public CDataContainer, public TDynamicTableBase<T, Option1, Option2> {
  using Base = TDynamicTableBase<T, Option1, Option2>;

 public:
  using Base::Base;

  void SetDefaults() override {
    for (T& element : this->m_elements) element = this->m_default;
  }

  bool ReadMembers(std::istream& in) override {
    if constexpr (std::is_trivially_copyable_v<T>) {
      CDataArchive archive(in);
      uint16_t count = 0;
      archive.Transfer(count);
      if (!archive.IsGood() || !archive.CheckCount(uint64_t{count} + 1, sizeof(T))) return false;
      this->Resize(count);
      if (!ReadImage(archive, this->m_default)) return false;
      for (T& element : this->m_elements)
        if (!ReadImage(archive, element)) return false;
      return true;
    } else {
      return false;
    }
  }

  bool WriteMembers(std::ostream& out) override {
    if constexpr (std::is_trivially_copyable_v<T>) {
      CDataArchive archive(out);
      uint16_t count = this->GetCount();
      archive.Transfer(count);
      archive.Transfer(&this->m_default, sizeof(T));
      for (T& element : this->m_elements) archive.Transfer(&element, sizeof(T));
      return archive.IsGood();
    } else {
      return false;
    }
  }

 private:
  static bool ReadImage(CDataArchive& archive, T& element) {
    unsigned char image[sizeof(T)];
    archive.Transfer(image, sizeof(T));
    if (!archive.IsGood()) return false;
    std::memcpy(static_cast<void*>(&element), image, sizeof(T));
    return true;
  }
};

// A table of value objects, each in its own form: count (2 bytes), a 16-bit 0, the default
// element, then the elements.
template <typename T, int Option1 = 0, int Option2 = 0>
class TDynamicTableDC : public TDynamicTable<T, Option1, Option2> {
  static_assert(std::is_base_of_v<CBaseDataContainer, T>);
  using Base = TDynamicTable<T, Option1, Option2>;

 public:
  using Base::Base;

  void SetDefaults() override {
    for (T& element : this->m_elements) element.Clear();
  }

  bool ReadMembers(std::istream& in) override {
    CDataArchive archive(in);
    uint16_t count = 0;
    uint16_t unused = 0;
    archive.Transfer(count);
    archive.Transfer(unused);
    if (!archive.IsGood() || !this->m_default.Load(in)) return false;
    // Every element's form takes at least one byte.
    if (!archive.CheckCount(count, 1)) return false;
    this->Resize(count);
    for (T& element : this->m_elements)
      if (!element.Load(in)) return false;
    return true;
  }

  bool WriteMembers(std::ostream& out) override {
    CDataArchive archive(out);
    uint16_t count = this->GetCount();
    uint16_t unused = 0;
    archive.Transfer(count);
    archive.Transfer(unused);
    if (!this->m_default.Save(out)) return false;
    for (const T& element : this->m_elements)
      if (!element.Save(out)) return false;
    return archive.IsGood();
  }
};

namespace NMeta {

// The rows of a table member (of type Table), each described with the row kind and named by its
// position counted from 1 followed by the row node's own name; an empty table still gives its node.
template <typename Table>
SMemberEntry DescribeTableRows(size_t position, TextFunction label, SMemberEntry rowKind) {
  SMemberEntry entry;
  entry.position = position;
  entry.name = label ? std::move(label) : EmptyTextFunction();
  DescribeFunction row = std::move(rowKind.describe);
  entry.describe = [row](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return AddEmptyMember(desc, node);
    const Table& table = *static_cast<const Table*>(desc.address);
    STypeValue rows(CStr(), CStr(), desc.label);
    for (uint16_t i = 0; i < table.GetCount() && row; ++i) {
      STypeValue scratch;
      SMemberDesc request;
      request.address = &table.GetAt(i);
      request.label = EmptyTextFunction();
      row(request, scratch);
      CStr name = CStr::FromUtf8(std::to_string(i + 1));
      for (STypeValue& child : scratch.members) {
        child.label = name + child.label;
        rows.members.push_back(std::move(child));
      }
    }
    node.members.push_back(std::move(rows));
    return node;
  };
  return entry;
}

}  // namespace NMeta
