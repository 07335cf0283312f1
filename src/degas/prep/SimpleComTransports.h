// The two transports of the simple device link: a TCP connection (non-blocking, its result found by the
// protocol's time-outs) and a serial port (19200 baud, 8 data bits, one stop bit, raw).
#pragma once

#include <cstdint>
#include <string>

#include "degas/prep/SimpleCom.h"

class CSimpleComTCP : public CSimpleCom {
 public:
  CSimpleComTCP(uint16_t linkId, const CStr& address, int32_t port);
  ~CSimpleComTCP() override;

  CStr GetDescription() const override { return m_address; }
  bool IsTcp() const override { return true; }
  uint16_t GetLinkId() const { return m_linkId; }

 protected:
  void WriteAll(const std::string& bytes) override;
  size_t ReadSome(char* buffer, size_t size) override;

 private:
  CStr m_address;
  uint16_t m_linkId;
  int m_socket;
};

class CSimpleComRS232 : public CSimpleCom {
 public:
  // "COM%d:" of the port number.
  explicit CSimpleComRS232(int32_t port);
  // A device by its path (the tests' pseudo-terminals).
  explicit CSimpleComRS232(const std::string& device, int32_t port = 0);
  ~CSimpleComRS232() override;

  CStr GetDescription() const override;
  bool IsTcp() const override { return false; }

 protected:
  void WriteAll(const std::string& bytes) override;
  size_t ReadSome(char* buffer, size_t size) override;
  bool OutputPending() override;

 private:
  void Open(const std::string& device);

  int32_t m_port;
  int m_handle;
};
