/*
 * Ties the two spawn records' init and destroy calls to one object's lifetime, and builds argument
 * vectors that borrow their strings' storage.
 */
#include "platform/spawn_records.h"

SpawnRecords::SpawnRecords()
{
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
}

SpawnRecords::~SpawnRecords()
{
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
}

std::vector<char*> spawn_argument_vector(const std::string* first, const std::vector<std::string>& words)
{
    std::vector<char*> vector;
    // The two extra slots are for the optional first word and the closing null.
    vector.reserve(words.size() + 2);
    if (first != nullptr) {
        vector.push_back(const_cast<char*>(first->c_str()));
    }
    for (const std::string& word : words) {
        vector.push_back(const_cast<char*>(word.c_str()));
    }
    vector.push_back(nullptr);
    return vector;
}
