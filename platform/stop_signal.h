#pragma once
// A signal one thread raises and others wait for through a descriptor they can poll together with
// their data: it wakes a thread blocked in a read, and it tells a waiter that a thread has ended.
// Once raised it stays raised until cleared.

#include "platform/fd_io.h"

class StopSignal {
public:
    StopSignal();

    // Raises the signal; safe from any thread, any number of times.
    void raise();
    // Lowers it again (only while no thread waits on it).
    void clear();
    bool raised() const;
    // Readable while raised; -1 when the signal could not be made.
    int descriptor() const { return event_.get(); }

private:
    UniqueFd event_;
};
