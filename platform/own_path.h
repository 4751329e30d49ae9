#pragma once
// The folder this program's file lives in, whatever the current folder is.

#include <optional>
#include <string>

// The running program's folder without a trailing "/" ("/" itself for the root); nothing when
// the system cannot tell.
std::optional<std::string> own_folder();
