// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/protocol.h"

TokenList tokenize(std::string_view text, std::string_view delimiters) {
    TokenList tokens;
    size_t start = text.find_first_not_of(delimiters);
    while (start != std::string_view::npos) {
        size_t end = text.find_first_of(delimiters, start);
        tokens.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        // When the last token runs to the end of the text, end is npos; a search from there finds
        // nothing and ends the loop.
        start = text.find_first_not_of(delimiters, end);
    }
    return tokens;
}
