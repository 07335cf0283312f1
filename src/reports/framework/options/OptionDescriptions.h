// The member descriptions of the option value records, entered in the type registry once.
#pragma once

// Called by the records' constructors; answers true once all are entered.
bool RegisterOptionDescriptions();
