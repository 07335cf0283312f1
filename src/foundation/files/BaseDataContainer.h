// Marker bases of persistent classes, and the base of small persistent values read and written whole.
#pragma once

#include <iosfwd>

namespace NMeta {
struct IsDataContainer {};
struct IsIterable {};
}  // namespace NMeta

// A value with no version byte of its own; each subclass frames its own bytes.
class CBaseDataContainer : public NMeta::IsDataContainer {
 public:
  virtual ~CBaseDataContainer() = default;
  virtual void Clear() = 0;
  // Reads the value; clears it when the read fails.
  virtual bool Load(std::istream& in) {
    bool ok = Read(in);
    if (!ok) Clear();
    return ok;
  }
  virtual bool Save(std::ostream& out) const { return Write(out); }
  virtual bool Read(std::istream& in) = 0;
  virtual bool Write(std::ostream& out) const = 0;
};
