#include "adapter/adapter_state.h"

BookReader book_reader;
TextBoard text_board;
