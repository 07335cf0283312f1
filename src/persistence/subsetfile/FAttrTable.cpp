/*
 * Reads, writes and queries a table of numbered texts. Read looks at the first word to choose
 * between the current form and the older fixed-size one, while ReadOldestForm has to be called
 * directly. The readers finish by dropping repeated ids, and SetAttribute replaces before it adds,
 * so an id stands for one text. Lookups go through IndexOf, whose 0xFFFF means not found.
 */
#include "persistence/subsetfile/FAttrTable.h"

#include <istream>
#include <ostream>
#include <set>

#include "persistence/containers/DataArchive.h"

namespace {

bool Read16(std::istream& in, uint16_t& v) {
  unsigned char b[2];
  if (!in.read(reinterpret_cast<char*>(b), 2)) return false;
  // Puts the low byte first whatever the byte order of the machine; v is untouched when the read
  // fails.
  v = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

void Write16(std::ostream& out, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

}  // namespace

bool CFAttrDesc::Read(std::istream& in) {
  if (!Read16(in, m_id)) return false;
  // The text has to start with one of the two string markers; anything else fails before
  // ReadBinary runs.
  if (!CStr::PeekWideMarker(in) && !CStr::PeekNarrowMarker(in)) return false;
  m_text.ReadBinary(in);
  return in.good() || in.eof();
}

bool CFAttrDesc::Write(std::ostream& out) const {
  Write16(out, m_id);
  m_text.WriteBinary(out);
  return out.good();
}

CFAttrGroup& CFAttrGroup::operator=(const CFAttrGroup& other) {
  // Assigning a group to itself would otherwise clear the table it is about to copy.
  if (this != &other) {
    m_table.Clear();
    m_table.Assign(other.m_table);
  }
  return *this;
}

bool CFAttrGroup::Write(std::ostream& out) const {
  // Marks the current form. In the older form this place holds the id of the first slot, which is
  // how Read tells them apart.
  Write16(out, 0xFFFF);
  return m_table.Write(out);
}

bool CFAttrGroup::Read(std::istream& in) {
  uint16_t first = 0;
  if (!Read16(in, first)) return false;
  if (first != 0xFFFF) return ReadOlderForm(in, first);
  Clear();
  bool ok = m_table.Read(in);
  RemoveRepeatedIds();
  return ok;
}

// firstWord is the id of slot 0, which Read has already taken from the stream. The rest follows as
// 35 words, the pool, a word that is skipped and the count.
bool CFAttrGroup::ReadOlderForm(std::istream& in, uint16_t firstWord) {
  Clear();
  uint16_t slots[36];
  slots[0] = firstWord;
  for (int i = 1; i < 36; ++i)
    if (!Read16(in, slots[i])) return false;
  char pool[128];
  if (!in.read(pool, sizeof pool)) return false;
  uint16_t ignored = 0, count = 0;
  if (!Read16(in, ignored) || !Read16(in, count)) return false;
  // The slot array has room for 12 entries; a larger count would index past its end.
  if (count > 12) {
    in.setstate(std::ios::failbit);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    uint16_t id = slots[3 * i], length = slots[3 * i + 1], offset = slots[3 * i + 2];
    if (length == 0) break;
    // The sum is computed as int and cannot wrap. Offset 100 with length 28 just fits; length 29
    // fails the whole record and empties the group.
    if (offset + length > 128) {
      Clear();
      in.setstate(std::ios::failbit);
      return false;
    }
    std::string text(pool + offset, length);
    text = text.c_str();  // stops at a zero byte
    m_table.Add(CFAttrDesc(id, CStr::FromAnsi(text)));
  }
  RemoveRepeatedIds();
  return true;
}

// Expects the stream at the first slot and takes all 36 words itself. There is no count: the first
// empty text ends the list. Offsets and lengths count characters, not bytes.
bool CFAttrGroup::ReadOldestForm(std::istream& in) {
  Clear();
  uint16_t slots[36];
  for (auto& s : slots)
    if (!Read16(in, s)) return false;
  char16_t pool[32];
  for (auto& c : pool) {
    uint16_t v;
    if (!Read16(in, v)) return false;
    c = v;
  }
  for (int i = 0; i < 12; ++i) {
    uint16_t id = slots[3 * i], length = slots[3 * i + 1], offset = slots[3 * i + 2];
    if (offset + length > 32) {
      Clear();
      in.setstate(std::ios::failbit);
      return false;
    }
    std::u16string text(pool + offset, length);
    text = text.c_str();
    if (text.empty()) break;
    m_table.Add(CFAttrDesc(id, CStr(text)));
  }
  RemoveRepeatedIds();
  return true;
}

// The first entry of an id wins. After a removal i stays, since the next entry has moved into its
// place: ids 3, 1, 3 become 3, 1.
void CFAttrGroup::RemoveRepeatedIds() {
  std::set<uint16_t> seen;
  for (uint16_t i = 0; i < m_table.GetCount();) {
    if (seen.insert(m_table.GetAt(i).GetId()).second)
      ++i;
    else
      m_table.RemoveAt(i);
  }
}

uint16_t CFAttrGroup::GetIdAt(uint16_t index) const { return m_table.GetAt(index).GetId(); }

CStr CFAttrGroup::GetTextAt(uint16_t index) const { return m_table.GetAt(index).GetText(); }

uint16_t CFAttrGroup::IndexOf(uint16_t id) const {
  for (uint16_t i = 0; i < m_table.GetCount(); ++i)
    if (m_table.GetAt(i).GetId() == id) return i;
  return 0xFFFF;
}

// A missing attribute and one with an empty text look the same here; IndexOf tells them apart.
CStr CFAttrGroup::GetText(uint16_t id) const {
  uint16_t i = IndexOf(id);
  return i == 0xFFFF ? CStr() : m_table.GetAt(i).GetText();
}

void CFAttrGroup::SetAttribute(uint16_t id, const CStr& text) {
  uint16_t i = IndexOf(id);
  if (i != 0xFFFF)
    m_table.GetPtrAt(i)->SetText(text);
  else
    m_table.Add(CFAttrDesc(id, text));
}

// If an id occurs twice in the list, the later text stays.
void CFAttrGroup::SetAttributes(const std::vector<SFAttrEntry>& entries) {
  for (const auto& e : entries) SetAttribute(e.id, e.text);
}

void CFAttrGroup::ExportEntries(std::vector<SFAttrEntry>& out) const {
  for (const auto& d : m_table) out.push_back({d.GetId(), d.GetText(), 0});
}

int CFAttrGroup::GetVersionNumber() const {
  CStr product = GetText(kAttrProduct);
  CStr version = GetText(kAttrRecordVersion);
  // For these products the texts "16" and "32" are codes and map to 256 and 512; other versions
  // are parsed as usual.
  bool older = (!product.IsEmpty() && product.GetAt(0) == u'9') || product.IsEqualText(u"Quintara Hg Porosimetry");
  if (older && version.GetLength() == 2) {
    if (version.IsEqualText(u"16")) return 256;
    if (version.IsEqualText(u"32")) return 512;
  }
  std::string digits = version.ToUtf8();
  try {
    size_t used = 0;
    // Parses leading digits, so "12a" gives 12. Text without a number, or one too large for int,
    // throws and ends as 0.
    int v = std::stoi(digits, &used);
    return v;
  } catch (...) {
    return 0;
  }
}

bool CFAttrGroup::Matches(const SFAttrEntry& entry, bool presenceOnly) const {
  uint16_t i = IndexOf(entry.id);
  if (i == 0xFFFF) return false;
  const CStr& stored = m_table.GetAt(i).GetText();
  if (presenceOnly) return !stored.IsEmpty();
  // An empty filter text accepts whatever is stored, as long as the attribute exists.
  if (entry.text.IsEmpty()) return true;
  // Compares with the mapped number, not the stored text: a stored "16" of an older product
  // matches "256" and not "16".
  if (entry.id == kAttrRecordVersion) {
    std::u16string number = CStr::FromUtf8(std::to_string(GetVersionNumber())).Text();
    return entry.text.Text() == number;
  }
  return entry.text.Text() == stored.Text();
}

// True for an empty list; one matching entry is enough for false.
bool CFAttrGroup::MatchesNone(const std::vector<SFAttrEntry>& entries, bool skipVersion) const {
  for (const auto& e : entries) {
    if (skipVersion && e.id == kAttrRecordVersion) continue;
    if (Matches(e, false)) return false;
  }
  return true;
}
