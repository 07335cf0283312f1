// The built-in product capability tables of ids 0x2000 to 0x2019: four tables of capability rows by
// product group, each product registered with the set of its group.
#pragma once

// Builds the four tables in order and registers every product of them (once, before the program looks
// up its own product).
void BuildProductCapabilityTables();
