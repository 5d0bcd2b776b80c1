#pragma once
// A port of 127.0.0.1 that refuses connections while the object lives: a socket is bound to it
// and never listens. Bound without address reuse, it cannot be taken by another process
// meanwhile, as a port merely found free and closed again could be.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>

class RefusingPort {
 public:
  RefusingPort() {
    mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mSocket < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      mPort = ntohs(address.sin_port);
  }
  ~RefusingPort() {
    if (mSocket >= 0) ::close(mSocket);
  }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  // 0 when no port could be held.
  quint16 port() const { return mPort; }

 private:
  int mSocket = -1;
  quint16 mPort = 0;
};
