#pragma once
// Starts a program that lives on by itself: from an argument vector (no shell), in a session of
// its own, with only standard input, output and error open. Nobody waits for it.

#include <string>
#include <vector>

struct DetachedStart {
    bool started = false;
    std::string reason;  // why it did not start, as the system words it
};

// Starts the program file `program` with `arguments` (the first is the name it sees as its own).
DetachedStart start_detached(const std::string& program, const std::vector<std::string>& arguments);
