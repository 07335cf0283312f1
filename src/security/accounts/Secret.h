// Passwords held as UTF-8 bytes, overwritten before they are let go.
#pragma once

#include <string>

namespace NSecret {

// Overwrites the bytes and empties the text.
void Wipe(std::string& secret);

// A password that is wiped when it goes out of scope.
class CSecretText {
 public:
  CSecretText() = default;
  explicit CSecretText(std::string text) : m_text(std::move(text)) {}
  CSecretText(const CSecretText&) = delete;
  CSecretText& operator=(const CSecretText&) = delete;
  ~CSecretText() { Wipe(m_text); }

  std::string& Text() { return m_text; }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};

}  // namespace NSecret
