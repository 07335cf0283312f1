/*
 * Keeps the descriptive record of a sample and reads its stored layouts from version 1 to the
 * current one. ReadMembers takes what stands at the front of the record, then hands the same
 * stream to the narrow reader below version 15 or to the wide one from there on. Fields carry no
 * names in the stream, so the order of the reads is the format itself. WriteMembers writes just
 * the newest layout, and its order has to match the wide reader.
 */
#include "sample/info/SampleInformation.h"

#include <istream>
#include <ostream>

#include "foundation/runtime/DateTime.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsetfile/SubsetFile.h"

namespace {

// The four labels use consecutive texts, 1678 to 1681.
constexpr uint32_t kFirstLabelText = 1678;
constexpr uint32_t kMethodText = 1833;
constexpr uint32_t kMarkerText = 2557;
constexpr int kDiscardedTextsFrom9 = 676;
constexpr int kDiscardedTextsFrom15 = 680;
constexpr double kMinOldDensity = 0.001;
constexpr double kMaxOldDensity = 500.0;

// The getters return references, so the answer for a wrong line number needs an object that
// outlives the call.
const CStr& EmptyText() {
  static const CStr empty;
  return empty;
}

void ReadField(std::istream& in, CStr& text, int width) { text.ReadNarrowChars(in, width); }

// Texts of old layouts that nothing reads any more.
bool SkipTexts(std::istream& in, int count) {
  // Each text has to be read to learn where the next one starts; the loop stops at the first
  // failure, so a damaged record does not run through hundreds of reads.
  CDataArchive archive(in);
  for (int i = 0; i < count && archive.IsGood(); ++i) {
    CStr text;
    archive.Transfer(text);
  }
  return archive.IsGood();
}

bool SkipDateTime(std::istream& in) {
  char bytes[CDateTime::kBinarySize];
  return static_cast<bool>(in.read(bytes, sizeof bytes));
}

}  // namespace

CSampleInformationBase::CSampleInformationBase(CCoordSubset* owner) : CCoordSubset(owner) {}

void CSampleInformationBase::SetDefaults() {
  m_dataType = kDataAutomatic;
  // "$" is the token that ReplaceIdToken later exchanges for the identification.
  m_lineText[0] = u"$";
  for (int i = 1; i < kLineCount; ++i) m_lineText[i].Empty();
  m_lineHidden[1] = m_lineHidden[2] = 0;
  m_lineHidden[3] = 1;
  for (int i = 0; i < kLineCount; ++i) m_lineLabel[i] = CStr::CStrFromId(kFirstLabelText + static_cast<uint32_t>(i));
  m_comments.Empty();
  m_mass.SetDefaults();
  m_prepDegasFlag = 0;
  m_shortCode.Empty();
  m_methodDescription = CStr::CStrFromId(kMethodText);
}

const CStr& CSampleInformationBase::GetTextField(uint16_t line) const {
  return line >= 1 && line <= kLineCount ? m_lineText[line - 1] : EmptyText();
}

const CStr& CSampleInformationBase::GetLineLabel(uint16_t line) const {
  return line >= 1 && line <= kLineCount ? m_lineLabel[line - 1] : EmptyText();
}

uint16_t CSampleInformationBase::IsLineHidden(uint16_t line) const {
  if (line == 1) return 0;
  return line >= 2 && line <= kLineCount ? m_lineHidden[line - 1] : 1;
}

int CSampleInformationBase::SetLineText(uint16_t line, const CStr& text) {
  if (line < 1 || line > 3) return static_cast<int>(line) - 3;
  m_lineText[line - 1] = text;
  return 0;
}

int CSampleInformationBase::ReplaceIdToken(uint16_t line, const CStr& id) {
  if (line < 1 || line > 3) return static_cast<int>(line) - 3;
  m_lineText[line - 1].ReplaceUntilGone(CStr(u"$"), id);
  return 0;
}

void CSampleInformationBase::SetLineLabel(uint16_t line, const CStr& text) {
  if (line >= 1 && line <= kLineCount) m_lineLabel[line - 1] = text;
}

void CSampleInformationBase::SetLineHidden(uint16_t line, bool hidden) {
  if (line >= 2 && line <= kLineCount) m_lineHidden[line - 1] = hidden ? 1 : 0;
}

// Reads versions 1 to 14. Each later version mostly appends fields, so the version tests below
// build on each other and must stay in stream order.
bool CSampleInformationBase::ReadNarrowLayout(std::istream& in, uint8_t v) {
  CDataArchive archive(in);
  if (v == 1) {
    for (int i = 0; i < 3; ++i) ReadField(in, m_lineText[i], 40);
    archive.Transfer(m_lineHidden[1]);
    archive.Transfer(m_lineHidden[2]);
    for (int i = 0; i < 3; ++i) ReadField(in, m_lineLabel[i], 40);
  } else {
    // From version 2 the texts are wider and the labels narrower than the common 40 of version 1;
    // a wrong width would shift everything after it.
    const int widths[3] = {51, 41, 41};
    for (int i = 0; i < 3; ++i) ReadField(in, m_lineText[i], widths[i]);
    archive.Transfer(m_lineHidden[1]);
    archive.Transfer(m_lineHidden[2]);
    for (int i = 0; i < 3; ++i) ReadField(in, m_lineLabel[i], 21);
    if (v <= 3)
      m_comments.Empty();
    else
      ReadField(in, m_comments, v == 4 ? 255 : 512);
  }
  if (v < 6) {
    m_mass.density = DSampleDensity(1.0);
    m_prepDegasFlag = 0;
  } else {
    double density = 0;
    archive.Transfer(density);
    // A stored density outside 0.001 to 500 is replaced: 0 becomes 1.0, while 2.5 is kept.
    m_mass.density = DSampleDensity(density < kMinOldDensity || density > kMaxOldDensity ? 1.0 : density);
    archive.Transfer(m_prepDegasFlag);
  }
  // A version 11 record passes all three tests and skips 676 + 2 + 2 = 680 texts and a date, the
  // same amount the wide layout skips in one go.
  if (v >= 9 && !SkipTexts(in, kDiscardedTextsFrom9)) return false;
  if (v >= 10 && !SkipTexts(in, 2)) return false;
  if (v >= 11 && !(SkipTexts(in, 2) && SkipDateTime(in))) return false;
  if (v < 12) {
    m_lineHidden[3] = 1;
    m_lineText[3].Empty();
    m_lineLabel[3].Empty();
  } else {
    archive.Transfer(m_lineHidden[3]);
    ReadField(in, m_lineText[3], 41);
    ReadField(in, m_lineLabel[3], 21);
  }
  if (v < 14)
    m_shortCode.Empty();
  else
    ReadField(in, m_shortCode, 3);
  // ReadField reports no result, so the stream is tested as well as the archive.
  return archive.IsGood() && in.good();
}

bool CSampleInformationBase::ReadWideLayout(std::istream& in, uint8_t v) {
  CDataArchive archive(in);
  for (CStr& text : m_lineText) archive.Transfer(text);
  for (int i = 1; i < kLineCount; ++i) archive.Transfer(m_lineHidden[i]);
  for (CStr& label : m_lineLabel) archive.Transfer(label);
  archive.Transfer(m_comments);
  // Versions 15 to 17 hold the density alone here, as the sample mass came at the front of the
  // record; from 18 the block brings all masses.
  if (v < 18) {
    double density = 0;
    archive.Transfer(density);
    m_mass.density = DSampleDensity(density);
  } else {
    archive.Transfer(m_mass);
  }
  archive.Transfer(m_prepDegasFlag);
  // The unused texts lie between the degas flag and the short code, so they must be passed over at
  // this point.
  if (v < 19 && !(SkipTexts(in, kDiscardedTextsFrom15) && SkipDateTime(in))) return false;
  archive.Transfer(m_shortCode);
  if (v >= 17)
    archive.Transfer(m_methodDescription);
  else
    m_methodDescription.Empty();
  return archive.IsGood();
}

bool CSampleInformationBase::ReadMembers(std::istream& in) {
  const uint8_t v = GetStoredVersion();
  CDataArchive archive(in);
  // Before version 18 the sample mass stands ahead of the data type.
  if (v < 18) {
    double mass = 0;
    archive.Transfer(mass);
    m_mass.sampleMass = DSampleMass(mass);
  }
  archive.Transfer(m_dataType);
  if (!archive.IsGood()) return false;
  return v < 15 ? ReadNarrowLayout(in, v) : ReadWideLayout(in, v);
}

// The stream gets the layout of version 19. A change of order or a new member needs a higher
// kVersion and a matching version test in ReadWideLayout, or stored records are misread.
bool CSampleInformationBase::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(m_dataType);
  for (CStr& text : m_lineText) archive.Transfer(text);
  for (int i = 1; i < kLineCount; ++i) archive.Transfer(m_lineHidden[i]);
  for (CStr& label : m_lineLabel) archive.Transfer(label);
  archive.Transfer(m_comments);
  archive.Transfer(m_mass);
  archive.Transfer(m_prepDegasFlag);
  archive.Transfer(m_shortCode);
  archive.Transfer(m_methodDescription);
  return archive.IsGood();
}

CStr CSampleInformationBase::StripMarkerText(const CStr& text) {
  CStr copy = text;
  const CStr marker = CStr::CStrFromId(kMarkerText);
  // With an empty marker text the copy is returned unchanged.
  if (!marker.IsEmpty()) copy.RemoveFirst(marker);
  return copy;
}

CStr CSampleInformationBase::GetModelText(const CCoordSubset& subset) {
  const CSubsetFile* file = subset.GetSubsetFile();
  if (!file) return CStr();
  CStr model = file->GetAttribute(kAttrFamily);
  // The product attribute serves only when the family one is empty.
  return model.IsEmpty() ? file->GetAttribute(kAttrProduct) : model;
}

uint32_t CSampleInformationBase::DataTypeTextId(uint16_t type) {
  // Values other than the two enumerators share text 3433.
  return type == kDataAutomatic ? 3454 : type == kDataManual ? 3455 : 3433;
}
