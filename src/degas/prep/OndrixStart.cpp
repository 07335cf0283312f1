#include "degas/prep/Ondrix.h"

void COndrix::StartRun() {}
