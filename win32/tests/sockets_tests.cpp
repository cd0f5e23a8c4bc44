// The socket owner and the Winsock session, against the real Winsock.
#include "win32/sockets.h"

#include <gtest/gtest.h>

namespace {
// getsockopt with SO_TYPE succeeds only on an open socket, so its result serves as the open test.
bool IsOpenSocket(SOCKET socket) {
  int type = 0;
  int size = sizeof type;
  return getsockopt(socket, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &size) == 0;
}
}  // namespace

TEST(SocketHandleOwner, ClosesItsSocketOnceAndTakesAFailedOneAsEmpty) {
  // The session has to be running before socket() and getsockopt() will work in this test.
  const WinsockSession winsock;
  ASSERT_TRUE(winsock.Started());
  SocketHandle first(socket(AF_INET, SOCK_STREAM, 0));
  ASSERT_TRUE(first);
  const SOCKET handle = first.get();
  EXPECT_TRUE(IsOpenSocket(handle));
  SocketHandle second(std::move(first));
  EXPECT_FALSE(first);
  // A moved-from socket owner holds INVALID_SOCKET, the socket's form of none, not nullptr.
  EXPECT_EQ(first.get(), INVALID_SOCKET);
  EXPECT_TRUE(IsOpenSocket(handle)) << "a move keeps it open";
  second.reset();
  // reset closes the socket at once, so the system no longer answers for the old value.
  EXPECT_FALSE(IsOpenSocket(handle));

  const SocketHandle failed(socket(-1, SOCK_STREAM, 0));  // no such address family
  EXPECT_FALSE(failed);
}
