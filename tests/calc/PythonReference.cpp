/*
 * Runs a Python program as a child process and parses its output back into doubles, so callers
 * should check the count before they index.
 */
#include "calc/PythonReference.h"

#include <sstream>

#include "common/RunProgram.h"

namespace calctest {

std::vector<double> PythonNumbers(const std::string& program, const std::vector<double>& arguments) {
  std::vector<std::string> args{testsupport::kSystemPython, "-c", program};
  for (double v : arguments) {
    std::ostringstream text;
    // 17 significant digits bring a double back unchanged.
    text.precision(17);
    text << v;
    args.push_back(text.str());
  }
  const testsupport::ProgramResult result = testsupport::RunProgram(args);
  std::vector<double> numbers;
  if (result.exitCode != 0) return numbers;
  // Reading stops at the first word that is not a number.
  std::istringstream in(result.output);
  double v = 0;
  while (in >> v) numbers.push_back(v);
  return numbers;
}

}  // namespace calctest
