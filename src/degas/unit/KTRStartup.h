// The start of degas units: all configured units one after another, or one alone (a connect command, a unit
// just added). Each counts as one running instrument operation until its start-up has ended.
#pragma once

#include <cstdint>

// The number of units to connect: the smaller of "Kestrovas" and four.
int KTRUnitsToConnect();
// Unit n of the chain; past the units to connect the chain's instrument operation ends.
void StartKTRUnits(int unitNumber);
// Unit n alone.
void ConnectKTRUnit(int unitNumber);
// The posted start of all configured units.
void StartAllKTRUnits();
// Installs the degas units' part of the program's start-up and end.
void InstallDegasStartup();
