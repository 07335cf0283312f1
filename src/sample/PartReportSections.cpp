// The report sections of the sample information and the sample tube.
#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/Capabilities.h"
#include "sample/info/SampleInformation.h"
#include "sample/tube/SampleTube.h"

namespace {

// Indexes of the file attributes shown in rows 1831 and 1832.
constexpr uint16_t kAttrFamilyName = 0;
constexpr uint16_t kAttrOriginModel = 8;

// A value, a blank and the volume unit text.
CStr VolumeText(const TFormattedNumeric<double>& value) { return value.FormatValue() + u" " + CStr::CStrFromId(10291); }

}  // namespace

// The number goes into the table unformatted, together with its pattern, unlike VolumeText, which
// makes finished text. A suffix "g" gives the pattern "{%0-v%} g"; the callers below pass none and
// get "{%0%}".
void AddValueReportItem(CReportLabelValueTable& table, const CStr& caption, const TFormattedNumeric<double>& value,
                        const CStr& suffix) {
  const CStr pattern = suffix.IsEmpty() ? CStr(u"{%0%}") : CStr(u"{%0-v%} ") + suffix;
  table.AddRow(caption, SUnitAwareText(pattern, {value}));
}

// Fills a local table and places it after the previous item at the end. Rows appear in the order
// of the calls, so moving a call moves its row.
CReportDataItemBase* CSampleInformationBase::AddReportBlock(CReportPageData& page, bool showTitle,
                                                            CReportDataItemBase* previous) const {
  CReportLabelValueTable table(showTitle, &page, CStr(), 75, 775);
  if (!m_methodDescription.IsEmpty()) table.AddTextRowById(3090, m_methodDescription);
  // Lines count from 1, and the first is shown even when it is marked hidden.
  for (uint16_t line = 1; line <= kLineCount; ++line)
    if (line == 1 || IsLineHidden(line) == 0) table.AddTextRow(GetLineLabel(line), GetTextField(line));
  // The mass type is an offset into the text ids: 0 gives 3093 and 1 gives 3094. Id 3095 is
  // already the gross mass caption, so a further type would need its own mapping.
  table.AddTextRowByIds(3092, static_cast<uint32_t>(3093 + m_mass.massType));
  // Tare and gross mass are shown only when the sample mass comes from them; the sample mass
  // itself is always shown.
  if (m_mass.massType == CSampleMass::kFromTubeMasses) {
    AddValueReportItem(table, CStr::CStrFromId(3096), m_mass.tareMass);
    AddValueReportItem(table, CStr::CStrFromId(3095), m_mass.grossMass);
  }
  AddValueReportItem(table, CStr::CStrFromId(3091), m_mass.sampleMass);
  AddValueReportItem(table, CStr::CStrFromId(3097), m_mass.density);
  // Every data type other than automatic gets text 1828.
  table.AddTextRowByIds(1824, m_dataType == kDataAutomatic ? 1825 : 1828);
  const CSubsetFile* file = GetSubsetFile();
  // Without a file this row stays with an empty text, whereas the origin model row is left out
  // when there is no file or no value.
  table.AddTextRowById(1831, file ? file->GetAttribute(kAttrFamilyName) : CStr());
  if (file && !file->GetAttribute(kAttrOriginModel).IsEmpty())
    table.AddTextRowById(1832, file->GetAttribute(kAttrOriginModel));
  table.AddTextRowById(10346, m_comments);
  return table.PlaceAfter(previous);
}

CReportDataItemBase* CSampleTube::AddReportItems(CReportPageData& page, bool showTitle,
                                                 CReportDataItemBase* previous) const {
  const CSampleTubeData& d = m_data;
  CReportLabelValueTable table(showTitle, &page, CStr(), 75, 775);
  table.AddTextRowById(7591, d.description);
  // A K610 tube is described by its stem size and volume, every other type by its warm and cold
  // free space. The seal row further down follows the same split, so a new tube type has to be
  // considered in both places.
  if (d.tubeType != CSampleTubeData::kTypeK610) {
    table.AddTextRowById(6995, VolumeText(d.warmFreeSpace));
    table.AddTextRowById(6996, VolumeText(d.coldFreeSpace));
    // The capability is asked of the tube's own file first and of the current product only when it
    // has none, so the row can depend on where the tube came from.
    if (HasSampleCapability(this, 0x2011)) table.AddTextRowById(6999, d.nonIdeality.FormatValue());
  } else {
    table.AddTextRowById(7590, CSampleTubeData::StemSizeText(d.stemSize));
    table.AddTextRowById(7601, d.tubeVolume.FormatWithUnit());
  }
  table.AddYesNoRow(7602, d.optionFlag1 != 0);
  table.AddYesNoRow(7603, d.optionFlag2 != 0);
  if (d.tubeType != CSampleTubeData::kTypeK610) {
    // The seal type is an offset from 7001, so type 2 would give 7003. A frit seal gets text 7606
    // instead when capability 0x40E is present; without it the frit keeps its ordinary offset
    // text.
    const bool frit = d.sealType == CSampleTubeData::kSealFrit && HasSampleCapability(this, 0x40E);
    table.AddTextRowById(7000, CStr::CStrFromId(frit ? 7606 : 7001u + d.sealType));
  }
  return table.PlaceAfter(previous);
}
