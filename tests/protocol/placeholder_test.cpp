// PLACEHOLDER: to be replaced by its implementation.
#include <gtest/gtest.h>
TEST(Placeholder, Builds) { SUCCEED(); }
