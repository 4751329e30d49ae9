#include "adapter/game_log.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::size_t LOG_NAME_SIZE = 64;

}  // namespace

std::string game_log_name(const LocalTimeParts& time)
{
    std::array<char, LOG_NAME_SIZE> name{};
    std::snprintf(name.data(), name.size(), "folivant-%04i-%02i-%02i-%02i-%02i-%02i.log", time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    return name.data();
}

FileStream open_game_log(const LocalTimeParts& time)
{
    // Appended to, never emptied: an interface may start two runs within one second, and the
    // second must not wipe the first one's games.
    return FileStream(std::fopen(game_log_name(time).c_str(), "ab"));
}

void write_game_log(std::FILE* stream, const BookMoveCode* moves, std::int32_t count)
{
    if (stream == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::array<char, BOOK_MOVE_TEXT_LENGTH> text = book_move_text(moves[i]);
        std::fwrite(text.data(), 1, text.size(), stream);
        std::fputc(' ', stream);
    }
    std::fputs("\r\n", stream);
    // A run that the interface kills still leaves the games written so far.
    std::fflush(stream);
}
