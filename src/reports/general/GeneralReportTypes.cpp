/*
 * Makes the general report types known to the program in two steps: their factories are installed,
 * then their members are described for the metadata registry. Each description pairs a text with
 * an accessor that reads the value from a live object, so a change of a getter's type or meaning
 * also changes what is described.
 */
#include "reports/general/GeneralReportTypes.h"

#include <vector>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/general/ManuIsothermReport.h"
#include "reports/general/OptionsReportType.h"
#include "reports/general/SmpLogReportType.h"
#include "reports/general/ValidationReportType.h"

namespace {

using NMeta::MakeMemberAccessor;

TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }

// The include flag's element: 3567 for value 0, 3433 for any other.
CStr IncludeElement(int32_t value) { return CStr::CStrFromId(value == 0 ? 3567 : 3433); }

// The single flag is wrapped in a vector of one element, so it can use the same flag-array
// description as the types that have several flags. T needs a GetInclude method.
template <typename T>
NMeta::SMemberEntry IncludeMember() {
  return MakeMemberAccessor<T>([](const T& t) { return std::vector<uint16_t>{t.GetInclude()}; },
                               DescribeFlagArrayMember(Text(3564), IncludeElement));
}

bool RegisterAll() {
  NMeta::RegisterType<COptionsReportType>(Text(3401), {IncludeMember<COptionsReportType>()});
  // The sample log takes the title of its own id, as the other types do.
  NMeta::RegisterType<CSmpLogReportType>(Text(3412), {IncludeMember<CSmpLogReportType>()});

  using V = CValidationReportType;
  // The flags are copied into a vector, the form in which the array description takes them.
  NMeta::RegisterType<V>(
      Text(3422),
      {MakeMemberAccessor<V>([](const V& v) { return std::vector<uint16_t>(v.GetFlags().begin(), v.GetFlags().end()); },
                             DescribeFlagArrayMember(Text(3564), V::SelLabel))});

  using M = CManuIsothermReport;
  // The scale factor is described as a double and the overlay flag as a 16-bit integer, hence the
  // cast; both names are put together from two texts.
  return NMeta::RegisterType<M>(
      Text(3411),
      {MakeMemberAccessor<M>(
           [](const M& m) { return std::vector<uint16_t>(m.GetShowFlags().begin(), m.GetShowFlags().end()); },
           DescribeFlagArrayMember(Text(3564), M::GraphLabel)),
       MakeMemberAccessor<M>([](const M& m) { return static_cast<int16_t>(m.GetOverlayFlag()); },
                             NMeta::DescribeInt16Member(0, MakeTextFunctionParen(Text(3637), Text(3434)))),
       MakeMemberAccessor<M>([](const M& m) { return m.GetScaleFactor(); },
                             NMeta::DescribeDoubleMember(0, MakeTextFunctionParen(Text(3525), Text(3643))))});
}

}  // namespace

bool RegisterGeneralReportDescriptions() {
  // The local static runs RegisterAll at the first call and keeps its result, which later calls
  // return without registering again.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}

void InstallGeneralReportTypes() {
  InstallOptionsReportType();
  InstallManuIsothermReport();
  InstallSmpLogReportType();
  InstallValidationReportType();
  RegisterGeneralReportDescriptions();
}
