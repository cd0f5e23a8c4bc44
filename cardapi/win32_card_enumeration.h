#pragma once
// The system's video capture devices, with the values the card's capture
// driver stores beside each.
#include <vector>

#include "cardapi/card_list.h"

// One record per device, in the enumerator's order; empty when COM or the
// enumerator cannot be had. Initialises COM on the calling thread for the
// time of the call.
std::vector<CardRecord> EnumerateVideoCaptureDevices();
