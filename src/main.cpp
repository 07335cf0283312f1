#include <cstdio>

#include "foundation/Str.h"
#include "foundation/VersionData.h"

int main() {
  const SVersionData& v = GetProgramVersionData();
  std::printf("ProductName: %s\n", CStr(v.productName).ToUtf8().c_str());
  std::printf("ProductVersion: %s\n", CStr(v.productVersion).ToUtf8().c_str());
  std::printf("CompanyName: %s\n", CStr(v.companyName).ToUtf8().c_str());
  return 0;
}
