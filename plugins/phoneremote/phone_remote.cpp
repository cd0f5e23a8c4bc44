#include "plugins/phoneremote/phone_remote.h"

#include <stdexcept>

#include "common/guarded_export.h"
#include "plugin_api/kestrum_plugin.h"
#include "plugins/phoneremote/system_crypto.h"
#include "win32/module_path.h"

PhoneRemote::PhoneRemote()
    : store_(ModuleContaining(reinterpret_cast<const void*>(&SystemRandom))),
      book_(PairingBook(SystemRandom, Sha256Hex), store_),
      broadcasts_(RegisterWindowMessageA(kDuMessageName)),
      actions_(broadcasts_),
      server_(store_.Port(), book_, actions_) {
  if (!broadcasts_.Running()) throw std::runtime_error("cannot start the broadcast thread");
  std::lock_guard<std::mutex> lock(book_.Lock);
  book_.Book.Restore(store_.LoadPhones());
}

PhoneStatus PhoneRemote::Status() const {
  return DescribePhones(server_.ConnectedPhones(), server_.LocalAddress(), server_.Port(), server_.Failure());
}

void PhoneRemote::ShowPairing(HWND owner) {
  if (pairing_ && !pairing_->IsOpen()) pairing_.reset();
  if (!pairing_) pairing_ = std::make_unique<PairingWindow>(book_, server_);
  pairing_->Show(owner);
}

void PhoneRemote::PrepareForLoaderLock() {
  pairing_.reset();
  server_.PrepareForLoaderLock();
  broadcasts_.Abandon();
}
