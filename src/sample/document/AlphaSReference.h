// The alpha-s reference file "*.ALS" from the points of a sample's isotherm: one line per point, the
// relative pressure and the quantity adsorbed relative to the quantity at relative pressure 0.4.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/files/FileSpec.h"

// (relative pressure, quantity adsorbed) of the adsorption points.
using SIsothermPoints = std::vector<std::pair<double, double>>;

// The file's text: "%.9g<TAB>%.4g" and CR LF per point, in the C locale whatever the user's; empty when
// there are no points or the quantity at 0.4 is not above 0.
std::string MakeAlphaSReferenceText(const SIsothermPoints& points);
// Writes the file whole (a failure leaves an existing file as it was); message 7361 when there are no
// points. Whether the file was written.
bool WriteAlphaSReference(const SIsothermPoints& points, const CFileSpec& path);
