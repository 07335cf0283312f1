/*
 * Erases secrets with Crypto++'s wipe, which the optimiser may not drop like a plain overwrite.
 */
#include "security/accounts/Secret.h"

#include <cryptopp/misc.h>

namespace NSecret {

void Wipe(std::string& secret) {
  if (!secret.empty()) CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(secret.data()), secret.size());
  secret.clear();
}

}  // namespace NSecret
