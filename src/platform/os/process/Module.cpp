#include "platform/os/process/Module.h"

#include <filesystem>
#include <system_error>

#include <dlfcn.h>

namespace platform::module {

std::string ModuleFileName(const void* address) {
  Dl_info info{}, own{};
  if (address == nullptr || dladdr(address, &info) == 0) return {};
  // The loader names the program as it was started; its file is found through the process.
  if (dladdr(reinterpret_cast<const void*>(&ModuleFileName), &own) != 0 && own.dli_fbase == info.dli_fbase) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self.string();
  }
  return info.dli_fname ? std::string(info.dli_fname) : std::string();
}

}  // namespace platform::module
