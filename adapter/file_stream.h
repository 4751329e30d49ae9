#pragma once
// A C file stream that closes itself: the book, the game log and the command file.

#include <cstdio>
#include <memory>

struct FileStreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// An open stream, or none (null).
using FileStream = std::unique_ptr<std::FILE, FileStreamCloser>;
