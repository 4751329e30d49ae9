#pragma once
// The version kestrova names in its greeting and its feature line.

constexpr const char* KESTROVA_VERSION = "1.06";
constexpr const char* KESTROVA_VERSION_DATE = "07-09-2010";
