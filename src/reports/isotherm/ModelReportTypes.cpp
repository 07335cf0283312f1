/*
 * Sets up the model report types in one call: four install functions run first, then the
 * descriptions of column arrays and of the summary's pass/fail are registered.
 */
#include "reports/isotherm/ModelReportTypes.h"

#include "reports/framework/columns/ColumnArray.h"
#include "reports/isotherm/dubinin/DubininReportType.h"
#include "reports/isotherm/freundlich/FreundlichReportType.h"
#include "reports/isotherm/summary/SummaryPassFail.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "reports/isotherm/temkin/TemkinReportType.h"

void InstallModelReportTypes() {
  InstallFreundlichReportType();
  InstallTemkinReportType();
  InstallDubininReportType();
  InstallSummaryReportType();
  RegisterColumnArrayDescriptions();
  RegisterSummaryPassFailDescription();
}
