// The member descriptions of the analysis-condition records, registered once.
#pragma once

// Registers every description of this folder's records; later calls do nothing. The records'
// constructors call it, so a record that exists can always be described.
bool RegisterConditionsDescriptions();
