/*
 * Packs a launch record into a byte string sealed by CCryptoLibrary, and unpacks it again. Seal
 * encodes and then encrypts; Open decrypts, decodes and finally checks the age. The order and
 * widths of the fields in Encode and Decode have to stay in step, and on failure the caller gets
 * an empty record or an empty string.
 */
#include "security/accounts/LaunchRecord.h"

#include <array>

#include "security/accounts/CryptoLibrary.h"

namespace {

constexpr std::string_view kMagic = "HVLLAUNCH1";
constexpr size_t kMaxTextBytes = 2048;

void PutNumber(std::string& out, uint64_t value, int bytes) {
  for (int b = 0; b < bytes; ++b) out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
}

// On success the number is cut off the front of the view, so successive calls walk through the
// record.
bool TakeNumber(std::string_view& in, int bytes, uint64_t& value) {
  if (in.size() < static_cast<size_t>(bytes)) return false;
  value = 0;
  for (int b = 0; b < bytes; ++b) value |= static_cast<uint64_t>(static_cast<unsigned char>(in[b])) << (8 * b);
  in.remove_prefix(static_cast<size_t>(bytes));
  return true;
}

bool TakeText(std::string_view& in, CStr& out) {
  uint64_t count = 0;
  if (!TakeNumber(in, 4, count) || count > kMaxTextBytes || count > in.size()) return false;
  const std::string_view bytes = in.substr(0, count);
  in.remove_prefix(count);
  out = CStr::FromUtf8(bytes);
  return out.ToUtf8() == bytes;
}

}  // namespace

namespace NLaunchRecord {

std::string Encode(const SLaunchRecord& record) {
  std::string out(kMagic);
  PutNumber(out, static_cast<uint64_t>(record.time), 8);
  for (const CStr* text : {&record.user, &record.domain, &record.applicationUser}) {
    const std::string bytes = text->ToUtf8();
    PutNumber(out, bytes.size(), 4);
    out += bytes;
  }
  return out;
}

bool Decode(std::string_view plain, SLaunchRecord& out) {
  out = SLaunchRecord();
  if (!plain.starts_with(kMagic)) return false;
  plain.remove_prefix(kMagic.size());
  uint64_t time = 0;
  SLaunchRecord read;
  if (!TakeNumber(plain, 8, time) || !TakeText(plain, read.user) || !TakeText(plain, read.domain) ||
      !TakeText(plain, read.applicationUser) || !plain.empty())
    return false;
  read.time = static_cast<int64_t>(time);
  // The output is filled only after the whole input has proved well-formed, with nothing left
  // over.
  out = read;
  return true;
}

std::string Seal(const CCryptoLibrary& crypto, const SLaunchRecord& record) {
  std::string sealed;
  if (crypto.SealBytes(Encode(record), sealed) != NCryptoLibrary::kOk) sealed.clear();
  return sealed;
}

bool Open(const CCryptoLibrary& crypto, std::string_view sealed, int64_t now, SLaunchRecord& out) {
  out = SLaunchRecord();
  std::string plain;
  if (sealed.empty() || crypto.OpenBytes(sealed, plain) != NCryptoLibrary::kOk || !Decode(plain, out)) return false;
  const int64_t age = now - out.time;
  // Both ends count as fresh: with now at 1000, a time of 700 has age 300 and passes, while 699 is
  // refused, and so is 1301.
  if (age > kLifetimeSeconds || age < -kLifetimeSeconds) {
    out = SLaunchRecord();
    return false;
  }
  return true;
}

}  // namespace NLaunchRecord
