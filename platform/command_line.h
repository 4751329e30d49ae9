#pragma once
// One command line as Windows programs receive it, turned into a program and an argument vector.
//
// Splitting follows the Windows rules: blanks and tabs separate words outside double quotes;
// a double quote starts or ends a quoted part (inside one, two double quotes give one literal
// double quote); 2n backslashes before a double quote give n backslashes and the quote keeps its
// meaning, 2n+1 give n backslashes and a literal double quote; other backslashes are literal.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The room for the text the program search works on: it looks no further into a longer command
// line, whose arguments still reach the program whole.
constexpr std::size_t COMMAND_SEARCH_TEXT_SIZE = 1024;

std::vector<std::string> split_command_line(std::string_view text);

// A program found at the start of a command line.
struct ResolvedCommand {
    std::string program;                 // absolute path of the file found, or a bare name for PATH
    std::vector<std::string> arguments;  // the words after it
    std::string folder;                  // the found file's folder; empty when looked up in PATH
};

// Finds the program a command line names, testing names relative to the current folder.
// Leading blanks (bytes 1 to 32) and double quotes and trailing blanks are dropped first. The
// whole text is tried as a file (not a folder); then the text before each blank, from the
// first; then the text up to and including each ".exe" (any case). A whole text or a text before
// a blank that ends in a double quote is also tried without it (a quoted name). The command line
// after the name found, every byte of it, is split into the arguments. When nothing is found,
// the whole command line is split and its first word is the program, to be looked up in PATH.
ResolvedCommand resolve_command(std::string_view command);
