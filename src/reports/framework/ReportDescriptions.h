// The member descriptions of the report framework's records, registered once.
#pragma once

// Registers the descriptions of the report options, the overlay list, the report list and the part
// list; later calls do nothing.
bool RegisterReportDescriptions();
