// The member descriptions of the adsorptive record, its compressibility data and the compressibility
// table, entered once in the metadata registry.
#pragma once

// Registers them on the first call; answers whether they are registered.
bool RegisterGasMemberDescriptions();
