#pragma once
// The phone remote's server: the page over HTTP and the phones' WebSockets,
// on every local address at the stored port, run by Boost.Beast over Asio on
// a thread of its own. It hands each text frame to a PhoneSession under the
// book's lock; whatever the session accepts is acted on at once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "plugins/phoneremote/pairing_book.h"
#include "plugins/phoneremote/phone_session.h"
#include "plugins/phoneremote/phone_store.h"

// The largest frame a phone may send: a text of kMaxTextBytes and its verb,
// with room to spare. A larger one closes the connection unread.
inline constexpr size_t kMaxPhoneFrame = 4096;

// The book and the store it is saved to, shared by the server's thread and
// the pairing window on the host's thread.
struct GuardedBook {
  GuardedBook(PairingBook book, const PhoneStore& store) : Book(std::move(book)), Store(store) {}
  std::mutex Lock;
  PairingBook Book;
  const PhoneStore& Store;
  // Call with Lock held, after the phones changed.
  void Save() { Store.SavePhones(Book.Phones()); }
};

class PhoneServer {
 public:
  PhoneServer(uint16_t port, GuardedBook& book, PhoneActions& actions);
  ~PhoneServer();
  PhoneServer(const PhoneServer&) = delete;
  PhoneServer& operator=(const PhoneServer&) = delete;

  uint16_t Port() const { return port_; }
  // Why nothing is served ("port 8766 in use"); empty while the server runs.
  std::string Failure() const;
  // The phones whose WebSocket has presented a valid token and is open.
  size_t ConnectedPhones() const { return connected_.load(); }
  // The PC's first IPv4 address outside the loopback, looked up now and
  // then by the server's thread; without one, the address the last phone
  // reached the server at; empty when neither is known.
  std::string LocalAddress() const;

  // For DllMain under the loader lock: stops serving and parks the thread
  // outside this module's code; the server is then left to the process's end.
  void PrepareForLoaderLock();

  struct Core;  // the Asio side, apart from <windows.h> users

 private:
  uint16_t port_;
  std::atomic<size_t> connected_{0};
  std::unique_ptr<Core> core_;
};
