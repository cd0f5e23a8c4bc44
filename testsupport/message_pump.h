#pragma once
// Bounded waits for Windows tests: every wait ends, pass or fail.
#include <functional>

// Dispatches this thread's messages until done() is true or timeoutMs passes;
// returns done()'s last answer.
bool PumpMessagesUntil(const std::function<bool()>& done, unsigned timeoutMs);
// Dispatches this thread's messages for periodMs.
void PumpMessagesFor(unsigned periodMs);
