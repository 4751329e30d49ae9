#pragma once
// What every posix_spawn of ours needs: its attribute and file-action records, released on every
// path, and the argument vector it takes.

#include <spawn.h>

#include <string>
#include <vector>

// posix_spawn's attribute and file-action records, initialised empty and destroyed with it.
struct SpawnRecords {
    posix_spawnattr_t attributes{};
    posix_spawn_file_actions_t actions{};

    SpawnRecords();
    ~SpawnRecords();
    SpawnRecords(const SpawnRecords&) = delete;
    SpawnRecords& operator=(const SpawnRecords&) = delete;
};

// `first` (when not null), then `words`, then a null pointer: the argument vector posix_spawn
// takes. It points into the strings, which must outlive it.
std::vector<char*> spawn_argument_vector(const std::string* first, const std::vector<std::string>& words);
