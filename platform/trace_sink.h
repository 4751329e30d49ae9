#pragma once
// A debug trace that the interface never sees: silent unless the environment variable given to
// open_trace_sink names a file, to which every traced text is then appended. Never writes to
// standard output. Safe to call from several threads; each call's bytes stay together.

#include <string_view>

// Opens the sink named by the environment variable `variable` (once; later calls do nothing).
void open_trace_sink(const char* variable);

// True once the sink is open: callers may skip preparing texts nobody reads.
bool trace_enabled();

// Appends `prefix` and `text` to the sink, when it is open.
void trace_text(std::string_view prefix, std::string_view text);
