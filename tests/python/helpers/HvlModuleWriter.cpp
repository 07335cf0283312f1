// Writes the sources of the module "hvl" as the program builds them into a folder: hvl.py (the
// gas-adsorption module) and hvl-service-test.py, for the module's unittest.
#include <cstdio>
#include <fstream>
#include <string>

#include "python/modules/HvlModuleSource.h"

namespace {

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: hvl_module_writer <folder>\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  if (!Write(folder + "/hvl.py", BuildHvlModuleSource()) ||
      !Write(folder + "/hvl-service-test.py", BuildHvlServiceTestModuleSource())) {
    std::fputs("cannot write the module sources\n", stderr);
    return 1;
  }
  return 0;
}
