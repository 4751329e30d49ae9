#pragma once
// The console's texts, in code page 1250 as the console shows them (ę is byte 0xEA, ć 0xE6,
// ł 0xB3, ó 0xF3). A letter written as a byte escape ends its string piece, so the next
// letter cannot be read as part of the escape.

#include <string_view>

inline constexpr std::string_view GREETING = "I am Kestrova!";
inline constexpr std::string_view FRAME = "---------------";
inline constexpr std::string_view START_QUESTION =
    "Czy gra rozpoczyna sie w pozycji wyjsciowej ('W') czy ustawianej ('U')?";
inline constexpr std::string_view COLOUR_QUESTION = "Czy Kestrova gra bialymi ('B'), czy czarnymi ('C')?";
inline constexpr std::string_view PLACEMENT_QUESTION = "Podawaj kolejne bierki (np. 'ke3'), koniec przez x: ";
inline constexpr std::string_view WHITE_KINGSIDE_QUESTION = "Czy krotka roszada bialych mozliwa (t/n)?: ";
inline constexpr std::string_view WHITE_QUEENSIDE_QUESTION = "Czy dluga roszada bialych mozliwa (t/n)?: ";
inline constexpr std::string_view BLACK_KINGSIDE_QUESTION = "Czy krotka roszada czarnych mozliwa (t/n)?: ";
inline constexpr std::string_view BLACK_QUEENSIDE_QUESTION = "Czy dluga roszada czarnych mozliwa (t/n)?: ";
inline constexpr std::string_view SIDE_TO_MOVE_QUESTION = "Kto jest na posuni\xEA" "ciu(b/c)?: ";
inline constexpr std::string_view MOVE_QUESTION = "Podaj ruch: ";
inline constexpr std::string_view PROMOTION_QUESTION = "Przemiana w (h/w/g/s): ";
inline constexpr std::string_view TIME_QUESTION = "Ile czasu uplynelo na moim zegarze od poczatku partii (h:mm)?: ";
inline constexpr std::string_view MATE_TEXT = "Mat!";
inline constexpr std::string_view STALEMATE_TEXT = "Pat!";
inline constexpr std::string_view FIFTY_MOVES_TEXT = "50 posuni\xEA\xE6 up\xB3yne\xB3o!  Uff !";
inline constexpr std::string_view REPETITION_TEXT = "Trzykrotne powt\xF3rzenie pozycji!";
