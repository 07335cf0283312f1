// Installs the maker of the analyzers' preparation-unit chains (degas/PrepUnitChain.h) and the units'
// status window.
#pragma once

void InstallPrepUnitChainMaker();
