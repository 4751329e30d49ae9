/*
 * Guards standard output with one non-recursive mutex: a thread already holding a turn must call
 * write_in_turn, because write_to_interface would try to lock it a second time.
 */
#include "adapter/interface_output.h"

#include "adapter/adapter_state.h"

namespace {

constexpr int STANDARD_OUTPUT = 1;

}  // namespace

std::unique_lock<std::mutex> take_interface_turn() { return std::unique_lock<std::mutex>(interface_output_lock); }

bool write_in_turn(std::string_view text, int stop) { return write_all(STANDARD_OUTPUT, text, stop); }

bool write_to_interface(std::string_view text)
{
    const std::unique_lock<std::mutex> turn = take_interface_turn();
    return write_in_turn(text, termination_signals.get());
}
