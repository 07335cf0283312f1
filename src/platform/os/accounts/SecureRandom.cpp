/*
 * Fills a buffer through getrandom, asking again for the remainder after a short or interrupted
 * call until the whole size is reached.
 */
#include "platform/os/accounts/SecureRandom.h"

#include <cerrno>

#include <sys/random.h>

namespace platform {

int FillRandom(void* data, size_t size) {
  auto* bytes = static_cast<unsigned char*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t got = ::getrandom(bytes + done, size - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(got);
  }
  return 0;
}

}  // namespace platform
