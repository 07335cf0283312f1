// Test hook of the file layer: a fault armed for a path makes the next open, folder listing or write
// of that path fail with the chosen errno value, whoever asks and whatever rights the process has.
// A path that ends with "/" names a folder: its fault hits the next operation on anything inside it.
// Nothing is armed outside tests, and then the checks cost one relaxed atomic load.
#pragma once

#include <string>

namespace platform::fsfault {

enum class Operation { Open, List, Write };

// Arms a fault for the next operation on the path (count times when count > 1).
void Arm(Operation operation, const std::string& path, int error, int count = 1);
void ClearAll();

// 0, or the errno value of a fault armed for the operation on the path; one use of it is spent.
int Take(Operation operation, const std::string& path);

}  // namespace platform::fsfault
