// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "protocol/protocol.h"

namespace {

TEST(Tokenize, SplitsAtRunsOfDelimitersOnly) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> tokens;
    };
    using namespace std::string_view_literals;
    // No empty tokens come out, and tabs or carriage returns stay inside a token because only the
    // space is in the set. The text with a zero byte needs the sv suffix, as a plain literal would
    // end there.
    const Case cases[] = {
        {"", {}},
        {"     ", {}},
        {"uci", {"uci"}},
        {"  go   depth  5  ", {"go", "depth", "5"}},
        {"isready\tnow x", {"isready\tnow", "x"}},
        {"a\0b c\r"sv, {"a\0b"sv, "c\r"}},
    };
    for (const Case& c : cases) {
        TokenList tokens = tokenize(c.text, " ");
        EXPECT_EQ(std::vector<std::string_view>(tokens.begin(), tokens.end()), c.tokens)
            << "text: " << c.text;
    }
}

TEST(Tokenize, TakesEveryCharacterOfTheSetAsDelimiter) {
    // Leading, doubled and trailing delimiters give no empty tokens.
    TokenList tokens = tokenize(",a;;b,c;", ",;");
    EXPECT_EQ(tokens, (TokenList{"a", "b", "c"}));
}

} // namespace
