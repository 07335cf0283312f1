/*
 * Gives report types their shared basics: the title looked up from the type id, the test of the
 * feature flag behind an option key, and the step over an older record's header. An override of
 * SerializeMembers calls SkipLegacyHeader before its own fields, so that the stream stands at the
 * first option.
 */
#include "reports/framework/types/ReportTypeBase.h"

#include <istream>

#include "app/settings/OptionKeyNotify.h"

CReportTypeBase::CReportTypeBase(const CFileSpec& path, int hubMode, int32_t optionKey)
    : CCoordSubset(path, hubMode, false), m_optionKey(optionKey) {}

CReportTypeBase::CReportTypeBase(CCoordSubset* owner, int32_t optionKey)
    : CCoordSubset(owner), m_optionKey(optionKey) {}

void CReportTypeBase::GetTypeName(CStr& name) const {
  name = CStr::CStrFromId(GetReportTitleStringId(GetReportTypeId()));
}

CReportDataItemBase* CReportTypeBase::ExportToReport(CReportPageData&, const CExportOptions&,
                                                     CReportDataItemBase* after) {
  return after;
}

bool CReportTypeBase::IsOptionKeyOn() const {
  if (m_optionKey == kAlwaysOn) return true;
  // The range test comes before the lookup, so a key such as -2 answers off and is not passed on
  // as a flag index.
  if (m_optionKey < 0 || m_optionKey >= COptionKeyNotify::kFlagCount) return false;
  return COptionKeyNotify::GetOptionKey(m_optionKey) != 0;
}

bool CReportTypeBase::SkipLegacyHeader(std::istream& in) {
  CStr first;
  CStr second;
  // The marker is peeked once, at the first text, and decides the form of both.
  if (CStr::PeekWideMarker(in)) {
    first.ReadBinary(in);
    second.ReadBinary(in);
  } else {
    first.ReadNarrowChars(in, 80);
    second.ReadNarrowChars(in, 80);
  }
  char rest[8];
  // A record that ends inside these eight bytes sets the stream's fail bit, and the caller gets
  // false.
  in.read(rest, sizeof rest);
  return in.good();
}

uint32_t GetReportTitleStringId(int reportTypeId) {
  switch (reportTypeId) {
    case 100: return 6169;
    case 101: return 6202;
    case 102: return 5488;
    case 103: return 5201;
    case 104: return 5131;
    case 105: return 5607;
    case 106: return 5221;
    case 107: return 5223;
    case 108: return 5791;
    case 109: return 5626;
    case 110: return 5951;
    case 111: return 6481;
    // This title depends on the mode at the time of the call, so a stored copy could go stale.
    case 112: return IsSecuredMode() ? 3724 : 3313;
    case 113: return 7211;
    case 114: return 7241;
    case 116: return 7286;
    case 117: return 7322;
    case 118: return 7392;
    case 119: return 7393;
    case 120: return 7831;
    case 121: return 7833;
    case 122: return 7991;
    case 123: return 8174;
    case 125: return 7445;
    case 128: return 8876;
    default: return 0;
  }
}
