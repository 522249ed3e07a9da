// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged position commands, generated field by field and character by
// character: the engine's position is either left as it was or is the sound
// position the good part of the command reaches, and a shallow search of it
// answers a legal move.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "unit/test_support.h"

namespace {

// Start, many pieces and all castling rights, an en-passant capture to make,
// promotions for both sides with Black to move and a high clock.
const std::vector<std::string> BASE_FENS = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "8/P6k/8/8/8/8/6Kp/8 b - - 42 70",
};

// The position every case starts from: a game with a key history, unlike
// any position a case can set.
const std::string BEFORE = "position startpos moves g1f3 g8f6 b1c3 b8c6";

// Characters that break a field, or turn it into another valid one.
const std::string DAMAGE = std::string("x/0918KkPp- \tq") + '\0' + "\xff";

// Whole-field replacements: empty-ish, numbers out of range, fields of the
// wrong kind.
const std::vector<std::string> FIELD_REPLACEMENTS = {
    "-",        "x",  "0",  "-1", "99999999999999999999", "w",  "b",
    "KQkq",     "e3", "a9", "i6", "8/8/8/8/8/8/8/8",      "kK", std::string(1, '\0'),
    "\xff\xfe",
};

std::vector<std::string> splitFields(const std::string& fen) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (at <= fen.size()) {
        size_t end = fen.find(' ', at);
        if (end == std::string::npos) end = fen.size();
        fields.push_back(fen.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

std::string joinFields(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) text += (text.empty() ? "" : " ") + field;
    return text;
}

// Every damaged form of every field: cut to each shorter length, each
// character deleted, replaced by and preceded by each damaging character,
// the field replaced whole, dropped, doubled; and the FEN cut after each field.
std::vector<std::string> damagedFens(const std::string& fen) {
    const std::vector<std::string> fields = splitFields(fen);
    std::vector<std::string> damaged;
    auto withField = [&](size_t index, const std::string& field) {
        std::vector<std::string> copy = fields;
        copy[index] = field;
        damaged.push_back(joinFields(copy));
    };
    for (size_t index = 0; index < fields.size(); ++index) {
        const std::string& field = fields[index];
        for (size_t at = 0; at <= field.size(); ++at) {
            if (at < field.size()) {
                withField(index, field.substr(0, at));
                withField(index, field.substr(0, at) + field.substr(at + 1));
            }
            for (char c : DAMAGE) {
                if (at < field.size())
                    withField(index, field.substr(0, at) + c + field.substr(at + 1));
                withField(index, field.substr(0, at) + c + field.substr(at));
            }
        }
        for (const std::string& replacement : FIELD_REPLACEMENTS) withField(index, replacement);
        std::vector<std::string> dropped = fields, doubled = fields;
        dropped.erase(dropped.begin() + index);
        doubled.insert(doubled.begin() + index, field);
        damaged.push_back(joinFields(dropped));
        damaged.push_back(joinFields(doubled));
        damaged.push_back(joinFields({fields.begin(), fields.begin() + index}));
    }
    return damaged;
}

class DamagedPositionCommand : public testing::Test {
  protected:
    static void SetUpTestSuite() { prepareSearch(); }

    // A shallow search of each distinct position reached: a legal answer.
    void expectLegalAnswerOnce(const std::string& context) {
        if (!searched_.insert(currentPosition.key).second) return;
        expectLegalAnswer("go depth 2", context);
    }

    std::set<uint64_t> searched_;
};

TEST_F(DamagedPositionCommand, ADamagedFenKeepsThePositionOrSetsASoundOne) {
    for (const std::string& base : BASE_FENS) {
        for (const std::string& fen : damagedFens(base)) {
            executeCommandLine(BEFORE);
            const Position before = currentPosition;
            const std::string command = "position fen " + fen;
            executeCommandLine(command);
            if (!samePosition(currentPosition, before))
                expectSoundPosition(currentPosition, command);
            expectLegalAnswerOnce(command);
            if (HasFatalFailure()) return;
        }
    }
}

// Both sides castle, an en-passant capture, promotions to queen and knight,
// captures and quiet moves.
const std::string MOVES_FEN = "r3k2r/1P4p1/8/3pP3/8/8/6p1/R3K2R w KQkq d6 0 1";
const std::vector<std::string> GOOD_MOVES = {"e5d6", "e8g8", "b7b8q", "g2g1q", "h1g1",  "a8b8",
                                             "e1c1", "b8b2", "d6d7",  "g8f7",  "d7d8n", "f7e7"};

std::string movesCommand(const std::vector<std::string>& moves) {
    std::string command = "position fen " + MOVES_FEN + " moves";
    for (const std::string& move : moves) command += " " + move;
    return command;
}

// Texts that name no legal move: cut short, a square character out of range,
// a move from a square to itself, a promotion letter on a move that promotes
// nothing.
std::vector<std::string> brokenTexts(const std::string& move) {
    std::vector<std::string> broken;
    for (size_t length = 1; length < 4; ++length) broken.push_back(move.substr(0, length));
    const std::string outOfRange = std::string("i`z09@A\t") + '\0' + "\xff";
    for (size_t at = 0; at < 4; ++at) {
        for (char c : outOfRange) {
            std::string garbled = move;
            garbled[at] = c;
            broken.push_back(garbled);
        }
    }
    broken.push_back(move.substr(0, 2) + move.substr(0, 2));
    if (move.size() == 4) {
        broken.push_back(move + "q");
        broken.push_back(move + "n");
    }
    return broken;
}

TEST_F(DamagedPositionCommand, ABrokenMoveEndsTheListAtTheLastGoodMove) {
    for (size_t k = 0; k < GOOD_MOVES.size(); ++k) {
        const std::vector<std::string> good(GOOD_MOVES.begin(), GOOD_MOVES.begin() + k);
        executeCommandLine(movesCommand(good));
        const Position expected = currentPosition;
        expectSoundPosition(expected, movesCommand(good));
        for (const std::string& text : brokenTexts(GOOD_MOVES[k])) {
            std::vector<std::string> moves = GOOD_MOVES;
            moves[k] = text;
            const std::string command = movesCommand(moves);
            executeCommandLine(BEFORE);
            executeCommandLine(command);
            EXPECT_TRUE(samePosition(currentPosition, expected)) << command;
            expectLegalAnswerOnce(command);
        }
    }
}

// Characters after the fourth of a text longer than five are not read, so an
// over-long text plays what its first four name, and the list goes on.
TEST_F(DamagedPositionCommand, AnOverlongMoveTextPlaysWhatItsFirstFourCharactersName) {
    for (size_t k = 0; k < GOOD_MOVES.size(); ++k) {
        std::vector<std::string> four = GOOD_MOVES;
        four[k] = four[k].substr(0, 4);
        executeCommandLine(movesCommand(four));
        const Position expected = currentPosition;
        for (const std::string& tail :
             {std::string("xy"), std::string("q\t\xff"), std::string(16000, 'z')}) {
            std::vector<std::string> moves = GOOD_MOVES;
            moves[k] = four[k] + tail;
            executeCommandLine(BEFORE);
            executeCommandLine(movesCommand(moves));
            EXPECT_TRUE(samePosition(currentPosition, expected)) << k << " " << tail.size();
            expectLegalAnswerOnce(moves[k].substr(0, 10));
        }
    }
}

} // namespace
