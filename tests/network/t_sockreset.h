#pragma once
// Socket waits and an abortive close for the network tests, on plain POSIX
// descriptors: kept apart from the game's socket layer, whose names clash
// with the system's.

namespace NETTEST {

// Waits (bounded) until at least `bytes` received bytes wait unread on s.
bool WaitUnread(int s, unsigned bytes, int timeout_ms = 2000);
// Closes s with a reset instead of an orderly close: its peer's next send
// fails at once.
void CloseWithReset(int s);
// Waits (bounded) until s has met its peer's reset or close.
bool WaitHangUp(int s, int timeout_ms = 2000);

} // namespace NETTEST
