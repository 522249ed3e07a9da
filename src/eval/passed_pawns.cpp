// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/passed_pawns.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "board/attacks.h"
#include "eval/eval_tables.h"
#include "eval/eval_weights.h"

namespace {

constexpr int difference(int x, int y) { return x > y ? x - y : y - x; }

constexpr int squareDistance(int a, int b) {
    return std::max(difference(fileOf(a), fileOf(b)), difference(rowOf(a), rowOf(b)));
}

// Looked up rather than computed: two distances for every passed pawn scored.
constexpr auto KING_DISTANCE = [] {
    std::array<std::array<uint8_t, 64>, 64> table{};
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) table[a][b] = static_cast<uint8_t>(squareDistance(a, b));
    return table;
}();

int kingDistance(int a, int b) { return KING_DISTANCE[a][b]; }

// Both copies forced into the dispatch below, which the evaluation then calls
// as one plain function: cheaper there than a call of either copy.
template <int Us>
[[gnu::always_inline]] inline int32_t
passedPawnsEndgameOf(const Position& pos, const PawnEntry& entry, const int32_t phaseWeight[2]) {
    constexpr int Them = Us ^ 1;
    const Bitboard ownPawns = pos.pieces[PAWN] & pos.colours[Us];
    const int ownKing = pos.kingSquare[Us];
    const int enemyKing = pos.kingSquare[Them];
    // In a race the defender gains a row when it is the one to move.
    const int defenderTempo = pos.sideToMove == Them ? 1 : 0;

    int32_t total = 0;
    // The files' byte copied onto every row: all squares of those files.
    const Bitboard passedFileSquares = entry.passedFiles[Us] * A_FILE;
    for (Bitboard pawns = ownPawns & passedFileSquares; pawns;) {
        const int s = popLowestSquare(pawns);
        const int t = Us == WHITE ? s - 8 : s + 8;
        const int rowsToGo = Us == WHITE ? rowOf(s) : 7 - rowOf(s);
        int32_t base;
        if (phaseWeight[Them] == 0) {
            const int kingRowsToGo = Us == WHITE ? rowOf(enemyKing) : 7 - rowOf(enemyKing);
            const int d = std::max(std::abs(fileOf(enemyKing) - fileOf(s)), kingRowsToGo);
            base = d > rowsToGo + defenderTempo ? UNSTOPPABLE_PASSER : CONTESTED_PASSER;
        } else {
            // A push to an empty square risks the pawn for nothing: the
            // exchange test proper.
            const bool free = pos.board[t] == 0 &&
                              isExchangeSafe(pos, makeMoveCode(s, t), Us, EXCHANGE_VALUE[PAWN], 0);
            base = free ? FREE_PASSER : CONTESTED_PASSER;
        }
        const int own = kingDistance(ownKing, t);
        const int enemy = kingDistance(enemyKing, t);
        const int32_t perRank = base + PASSER_ENEMY_KING_DISTANCE * enemy -
                                PASSER_OWN_KING_DISTANCE * own + PASSER_OFFSET;
        int32_t v = rankScaled(passedRankWeight[rowsToGo], {perRank, PASSER_ENDGAME_BASE});
        if (ownPawns & frontSpan[s][Us]) v /= 2;
        total += v;
    }
    return total;
}

} // namespace

// A copy for each colour, whose directions then fold into constants.
int32_t passedPawnsEndgame(const Position& pos, const PawnEntry& entry, int colour,
                           const int32_t phaseWeight[2]) {
    return colour == WHITE ? passedPawnsEndgameOf<WHITE>(pos, entry, phaseWeight)
                           : passedPawnsEndgameOf<BLACK>(pos, entry, phaseWeight);
}
