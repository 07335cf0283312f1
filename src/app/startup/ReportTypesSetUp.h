// The report framework and every report type of the standard list, installed in the order their lists need.
#pragma once

void InstallReportTypes();
