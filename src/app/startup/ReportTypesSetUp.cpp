/*
 * Calls the report installers one after another, the framework first and the general reports last.
 * The sequence itself carries meaning, so place a new installer where its type belongs in the
 * lists; swapping two lines can change them.
 */
#include "app/startup/ReportTypesSetUp.h"

#include "reports/framework/run/SampleReportRunner.h"
#include "reports/general/GeneralReportTypes.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/ModelReportTypes.h"
#include "reports/isotherm/SurfaceAreaReportTypes.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "reports/pore/mp/MPReportType.h"

void InstallReportTypes() {
  InstallReportFramework();
  InstallIsothermReportType();
  InstallSurfaceAreaReportTypes();
  InstallModelReportTypes();
  InstallBJHReportTypes();
  InstallHKReportType();
  InstallMPReportType();
  InstallDiffHysteresisReportType();
  InstallDFTReportTypes();
  InstallGeneralReportTypes();
}
