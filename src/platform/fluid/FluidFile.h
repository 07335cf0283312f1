// The text form of a fluid's equation of state (resources/fluids/*.fld): a "<formula> !chemical formula"
// line, then one constant or one block of coefficients per line, "#" starting a comment line. The reader
// takes untrusted text: bounded sizes and counts, and an error naming the line for anything else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/fluid/FluidEquation.h"

namespace platform::fluid {

inline constexpr size_t kMaxFluidFileSize = 256 * 1024;
inline constexpr size_t kMaxFluidLineLength = 999;
inline constexpr size_t kMaxFluidTerms = 64;  // per block

// Answers true and fills equation, or false with a message in error.
bool ParseFluidFile(std::string_view text, FluidEquation& equation, std::string& error);
bool ReadFluidFile(const std::string& path, FluidEquation& equation, std::string& error);

// The text before "!chemical formula", trimmed, on the first line that holds it at a position above 0;
// lines are read with at most 999 characters, and a longer one is the last read. None when no line has it.
std::optional<std::string> ReadFluidFormula(const std::string& path);

}  // namespace platform::fluid
