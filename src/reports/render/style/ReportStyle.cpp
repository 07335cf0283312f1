/*
 * Holds the one report style record of the process and moves it between memory and its file. The
 * record is loaded on first use, and all getters read from it, so the style path and the default
 * logo path should be set before anything asks for the style; after that, a new path is read only
 * by ReloadReportStyle. Callers change the record in place through GetReportStyle and store it
 * with SaveReportStyle. Nothing here tells the CReportDefaultsNotify listeners; that is left to
 * whoever makes the change.
 */
#include "reports/render/style/ReportStyle.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/os/files/ReplaceFile.h"

namespace {

struct SStyleState {
  CStr stylePath = u"reportstyle.dta";
  CStr defaultLogoPath;  // none until the installation names the one it has
};

// Kept apart from Style() because loading the style asks for both paths; a local static must not
// be re-entered while it is being initialised.
SStyleState& State() {
  static SStyleState state;
  return state;
}

std::filesystem::path ToPath(const CStr& path) { return std::filesystem::path(path.ToUtf8()); }

bool ReadFileBytes(const CStr& path, std::string& bytes) {
  std::ifstream in(ToPath(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

NRSDefaults::SReportStyleData& Style() {
  // Loaded once, by the first caller. Nothing called in this initialiser may come back to Style().
  static NRSDefaults::SReportStyleData style = [] {
    NRSDefaults::SReportStyleData s;
    std::string bytes;
    if (ReadFileBytes(State().stylePath, bytes)) ReadReportStyleFrom(bytes, s);
    return s;
  }();
  return style;
}

}  // namespace

namespace NRSDefaults {

void SRSCommonHeader::SetDefaults() {
  titleText.Empty();
  showTitle = 1;
  showLogo = 1;
  // Copies the path as it is now; a later SetDefaultLogoPath does not reach a header already
  // filled.
  logoPath = GetDefaultLogoPath();
  logoHeight = DRSBitmapHeight(0.25);
  logoWidth = DRSBitmapWidth(2.0);
}

// One method both loads and saves, so the order of the Transfer calls is the file format and must
// not change.
void SRSCommonHeader::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(titleText);
  archive.Transfer(showTitle);
  archive.Transfer(showLogo);
  archive.Transfer(logoPath);
  // The sizes pass through plain doubles, and the members are replaced only after a good load, so
  // a broken record can't put a half-read size into them.
  double height = logoHeight.GetValue();
  double width = logoWidth.GetValue();
  archive.Transfer(height);
  archive.Transfer(width);
  if (archive.IsLoadingAndGood()) {
    logoHeight = DRSBitmapHeight(height);
    logoWidth = DRSBitmapWidth(width);
  }
}

void SSingleFontData::SetDefaults() {
  faceName = u"Microsoft Sans Serif";
  height = 13;
  reserved1 = reserved2 = 0;
  red = green = blue = 0;
  bold = italic = underline = strikeOut = 0;
  reservedFlag = 1;
  reservedByte = 0;
  charSet = 0;
}

void SSingleFontData::SerializeMembers(CDataArchive& archive, uint8_t version) {
  archive.Transfer(faceName);
  archive.Transfer(height);
  archive.Transfer(reserved1);
  archive.Transfer(reserved2);
  for (uint8_t* b : {&red, &green, &blue, &bold, &italic, &underline, &strikeOut, &reservedFlag, &reservedByte})
    archive.Transfer(*b);
  // Records before version 2 hold no character set. Loading one sets 0 rather than keeping what
  // the object held before.
  if (version >= 2)
    archive.Transfer(charSet);
  else if (archive.IsLoading())
    charSet = 0;
}

void SReportStyleData::SetDefaults() {
  header.SetDefaults();
  // All fonts start equal, at height 13 and not bold; the lines after this set only the
  // exceptions, so they must follow the loop.
  for (SSingleFontData& font : fonts) font.SetDefaults();
  fonts[2].bold = 1;
  fonts[5].bold = 1;
  fonts[5].height = 16;
  fonts[6].height = 14;
  fonts[8].height = 14;
  defaultLineWidth = 2;
  hatchStyle = -1;
  frameLineWidth = 1;
  // Pairs of major and minor, in the index order of GridKind: major grid lines are on and minor
  // ones off for both axes and both scales.
  gridBytes = {1, 0, 1, 0, 1, 0, 1, 0};
  majorGridDotted = 1;
  minorGridDotted = 1;
  viewerSplit = 0.2;
}

void SReportStyleData::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(static_cast<CDataContainer&>(header));
  for (SSingleFontData& font : fonts) archive.Transfer(static_cast<CDataContainer&>(font));
  archive.Transfer(defaultLineWidth);
  archive.Transfer(hatchStyle);
  archive.Transfer(frameLineWidth);
  for (uint8_t& b : gridBytes) archive.Transfer(b);
  archive.Transfer(majorGridDotted);
  archive.Transfer(minorGridDotted);
  archive.Transfer(viewerSplit);
}

}  // namespace NRSDefaults

// Writes each line feed as carriage return and line feed. StyleBytesFromFile drops exactly the
// carriage return added here, so any record survives the round trip: a "\r\n" inside it is stored
// as "\r\r\n" and comes back as "\r\n".
std::string StyleBytesToFile(const std::string& record) {
  std::string out;
  out.reserve(record.size() + record.size() / 16);
  for (char c : record) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string StyleBytesFromFile(const std::string& file) {
  std::string out;
  out.reserve(file.size());
  for (size_t i = 0; i < file.size(); ++i) {
    // Only a carriage return directly before a line feed is dropped; a lone one, or one at the
    // very end, is data.
    if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') continue;
    out += file[i];
  }
  return out;
}

bool ReadReportStyleFrom(const std::string& fileBytes, NRSDefaults::SReportStyleData& style) {
  std::istringstream in(StyleBytesFromFile(fileBytes));
  if (!style.Read(in)) {
    // A failed read may already have filled some members, so all of them go back to defaults
    // instead of leaving a mixture.
    style.SetDefaults();
    return false;
  }
  return true;
}

std::string WriteReportStyleBytes(NRSDefaults::SReportStyleData& style) {
  std::ostringstream out;
  style.Write(out);
  return StyleBytesToFile(out.str());
}

NRSDefaults::SReportStyleData& GetReportStyle() { return Style(); }

void ReloadReportStyle() {
  NRSDefaults::SReportStyleData& style = Style();
  // The record is refilled in place, so references from GetReportStyle or GetFontData stay valid
  // but show new values. Resetting first means that a missing file gives the defaults, and that
  // unsaved changes are lost.
  style.SetDefaults();
  std::string bytes;
  if (ReadFileBytes(State().stylePath, bytes)) ReadReportStyleFrom(bytes, style);
}

bool SaveReportStyle() {
  return platform::WriteFileReplacing(State().stylePath.ToUtf8(), WriteReportStyleBytes(Style())) == 0;
}

void SetReportStylePath(const CStr& path) { State().stylePath = path; }
const CStr& GetReportStylePath() { return State().stylePath; }
void SetDefaultLogoPath(const CStr& path) { State().defaultLogoPath = path; }
const CStr& GetDefaultLogoPath() { return State().defaultLogoPath; }

// Any number outside the table gets font 0, so callers need not check the range. The reference
// points into the shared record.
const NRSDefaults::SSingleFontData& GetFontData(int n) {
  const auto& fonts = Style().fonts;
  return fonts[n >= 0 && n < NRSDefaults::SReportStyleData::kFontCount ? n : 0];
}

int32_t GetFontHeight(int n) { return GetFontData(n).height; }

const NRSDefaults::SRSCommonHeader& GetCommonHeaderDefaults() { return Style().header; }

NRSDefaults::SCurveStyleDefaults GetCurveStyleDefaults() {
  const auto& s = Style();
  return {s.defaultLineWidth, s.hatchStyle, s.frameLineWidth};
}

namespace {

int GridKind(bool minor, bool yAxis, bool linear) {
  const auto& s = Style();
  // For example, the minor grid of a y axis that is not linear is 4 + 2 + 1 = 7, the last byte.
  // The byte only switches the grid on; dotted or solid is one setting for all major grids and one
  // for all minor grids.
  const size_t index = (yAxis ? 4 : 0) + (linear ? 0 : 2) + (minor ? 1 : 0);
  if (s.gridBytes[index] == 0) return NRSDefaults::kGridNone;
  const int16_t dotted = minor ? s.minorGridDotted : s.majorGridDotted;
  return dotted != 0 ? NRSDefaults::kGridDotted : NRSDefaults::kGridSolid;
}

}  // namespace

int GetMajorGridKind(bool yAxis, bool linear) { return GridKind(false, yAxis, linear); }
int GetMinorGridKind(bool yAxis, bool linear) { return GridKind(true, yAxis, linear); }

double GetViewerSplit() { return Style().viewerSplit; }

bool SetViewerSplit(double fraction) {
  // The new fraction stays in memory even when saving fails. The save writes the whole record,
  // including other changes not yet stored.
  Style().viewerSplit = fraction;
  return SaveReportStyle();
}
