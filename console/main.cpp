// kestrova-console: one game of chess against a person at a text console, in Polish.

#include "console/program.h"

int main() { return console_main(); }
