// Neighbour (ARP) entries through rtnetlink: only the entries of one address are deleted.
#include <cerrno>
#include <cstring>
#include <vector>

#include <arpa/inet.h>
#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/Socket.h"

namespace platform::net {

namespace {

// Closes the descriptor on every return path of its owner. A copy would close it twice, so it is
// to stay in one place.
struct NetlinkSocket {
  int fd = -1;
  ~NetlinkSocket() {
    if (fd >= 0) ::close(fd);
  }
};

// Sent as raw bytes: header, body and attributes must lie in this order, and nlmsg_len decides how
// much of it goes out.
struct NeighbourRequest {
  nlmsghdr header;
  ndmsg body;
  char attributes[64];
};

int SendRequest(int fd, NeighbourRequest& request) {
  // The port id stays 0, which addresses the kernel.
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  return ::sendto(fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0
             ? errno
             : 0;
}

// Reads the answers to one request: the interfaces holding the address (a dump), or the acknowledgement.
int ReadAnswers(int fd, uint32_t seq, uint32_t address, std::vector<int>* interfaces) {
  // One recv can hold several messages and a dump can span several recvs, so reading goes on until
  // the closing message or an error arrives.
  std::vector<char> buffer(32768);
  while (true) {
    const long got = ::recv(fd, buffer.data(), buffer.size(), 0);
    if (got < 0) return errno;
    int n = static_cast<int>(got);
    for (auto* h = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(h, n); h = NLMSG_NEXT(h, n)) {
      if (h->nlmsg_seq != seq) continue;
      if (h->nlmsg_type == NLMSG_DONE) return 0;
      if (h->nlmsg_type == NLMSG_ERROR) {
        if (h->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr))) return EPROTO;
        // An acknowledgement is an error message with code 0. Failures are negative, so -2 comes
        // back as ENOENT.
        return -static_cast<const nlmsgerr*>(NLMSG_DATA(h))->error;
      }
      if (h->nlmsg_type != RTM_NEWNEIGH || interfaces == nullptr) continue;
      if (h->nlmsg_len < NLMSG_LENGTH(sizeof(ndmsg))) continue;
      const auto* nd = static_cast<const ndmsg*>(NLMSG_DATA(h));
      int length = static_cast<int>(h->nlmsg_len - NLMSG_LENGTH(sizeof(ndmsg)));
      for (const rtattr* a =
               reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(nd) + NLMSG_ALIGN(sizeof *nd));
           RTA_OK(a, length); a = RTA_NEXT(a, length)) {
        uint32_t dst = 0;
        if (a->rta_type == NDA_DST && RTA_PAYLOAD(a) == sizeof dst) {
          std::memcpy(&dst, RTA_DATA(a), sizeof dst);
          if (ntohl(dst) == address) interfaces->push_back(nd->ndm_ifindex);
        }
      }
    }
  }
}

NeighbourRequest MakeRequest(uint16_t type, uint16_t flags, uint32_t seq, int ifindex) {
  NeighbourRequest r{};
  // 16 bytes of header and 12 of body give 28; attributes are counted in by whoever appends them.
  r.header.nlmsg_len = NLMSG_LENGTH(sizeof(ndmsg));
  r.header.nlmsg_type = type;
  r.header.nlmsg_flags = static_cast<uint16_t>(NLM_F_REQUEST | flags);
  r.header.nlmsg_seq = seq;
  r.body.ndm_family = AF_INET;
  r.body.ndm_ifindex = ifindex;
  return r;
}

}  // namespace

// Takes the address in host byte order. It lists the interfaces first and deletes afterwards, so
// the dump is fully read before the socket carries other requests. No matching entry gives 0.
int DeleteNeighbourEntry(uint32_t address) {
  NetlinkSocket nl;
  nl.fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (nl.fd < 0) return errno;
  NeighbourRequest dump = MakeRequest(RTM_GETNEIGH, NLM_F_DUMP, 1, 0);
  if (int e = SendRequest(nl.fd, dump)) return e;
  std::vector<int> interfaces;
  if (int e = ReadAnswers(nl.fd, 1, address, &interfaces)) return e;
  int result = 0;
  uint32_t seq = 2;
  for (int ifindex : interfaces) {
    NeighbourRequest del = MakeRequest(RTM_DELNEIGH, NLM_F_ACK, seq, ifindex);
    auto* a = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&del) + NLMSG_ALIGN(del.header.nlmsg_len));
    a->rta_type = NDA_DST;
    a->rta_len = RTA_LENGTH(sizeof(uint32_t));
    const uint32_t dst = htonl(address);
    std::memcpy(RTA_DATA(a), &dst, sizeof dst);
    // The attribute starts at 28 and takes 8 bytes, 4 of header and 4 of address, which makes 36.
    del.header.nlmsg_len = NLMSG_ALIGN(del.header.nlmsg_len) + RTA_ALIGN(a->rta_len);
    int e = SendRequest(nl.fd, del);
    if (e == 0) e = ReadAnswers(nl.fd, seq, address, nullptr);
    // An entry that vanished since the dump is as good as deleted. Other failures do not stop the
    // loop; the last one is returned.
    if (e != 0 && e != ENOENT) result = e;
    ++seq;
  }
  return result;
}

}  // namespace platform::net
