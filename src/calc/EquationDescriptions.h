// The thickness equations' entries in the type registry, made once.
#pragma once

// Called by the equations' constructor; true once all are entered.
bool RegisterEquationDescriptions();
