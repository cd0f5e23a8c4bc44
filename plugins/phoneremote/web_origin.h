#pragma once
// Which browsers may open the phone remote's WebSocket.
//
// A page of any other site can open a WebSocket to a PC on the home network;
// browsers do not stop it, they only say where the page came from in the
// Origin header. So the upgrade is accepted only from the remote's own page:
// Origin "http://" + the Host the request was sent to. The Host itself must
// be an address (IPv4 literal) or "localhost" with the server's port, which
// also keeps out pages of a name an attacker rebinds to the PC's address.
#include <cstdint>
#include <string_view>

bool IsServedHost(std::string_view host, uint16_t port);
bool IsOwnOrigin(std::string_view origin, std::string_view host, uint16_t port);
