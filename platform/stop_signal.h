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

// A descriptor that is readable while `first` or `second` is (either may be none): one stop
// descriptor for a wait that two reasons end. It only watches them, and must not outlive them.
UniqueFd either_readable(int first, int second);

// The requests to end that a program receives from outside (SIGTERM, SIGHUP), turned into a
// descriptor that can be polled together with the data, so the program ends the way it ends
// at the end of its input and leaves nothing behind.
//
// Blocks those signals in the calling thread, and so in every thread it starts afterwards (call
// it before starting any), and returns a descriptor that becomes readable when one arrives; none
// when it could not be made (the signals then keep their default action).
UniqueFd watch_termination_signals();

// Takes the termination signal waiting on `descriptor` off it: its number, or 0 when none waits.
int take_termination_signal(int descriptor);

// Ends the process as `signal_number` does by default, so whoever started it sees that signal.
[[noreturn]] void end_by_signal(int signal_number);
