// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "search/transposition_table.h"

namespace {

// Keys of one bucket (the low bits give the bucket, the upper 32 the lock).
constexpr uint64_t keyWithLock(uint32_t lock, uint64_t bucketIndex = 8) {
    return uint64_t{lock} << 32 | bucketIndex;
}

class TranspositionTableTest : public testing::Test {
  protected:
    // 1000 bytes: 100 wanted, 128 rounded up, 64 entries, 16 buckets.
    void SetUp() override {
        ttAllocate(1000);
        ttGeneration = 3;
        // Entries put in by hand skip the store that marks their part as
        // written: this one, into bucket 0, marks the table's only part.
        ttStore(keyWithLock(1, 0), 0, 0, 0, UPPER_BOUND);
    }
    TranspositionEntry* bucket() { return transpositionTable + 8; }
    // Read by value: the packed entries leave most locks unaligned.
    uint32_t lockAt(int i) { return bucket()[i].lock; }
};

TEST_F(TranspositionTableTest, IsSizedToHalfThePowerOfTwoAboveTheBudget) {
    EXPECT_EQ(ttMask, 60u);
    ttAllocate(50);
    EXPECT_EQ(ttMask, 0u);
    ttAllocate(640);
    EXPECT_EQ(ttMask, 28u);
}

TEST_F(TranspositionTableTest, AnEmptyEntryIsAHitForAZeroLock) {
    const TranspositionEntry* entry = ttProbe(keyWithLock(0, 20));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->score, 0);
    EXPECT_EQ(entry->depth, 0);
    EXPECT_EQ(entry->move, 0);
    EXPECT_EQ(ttBound(*entry), UPPER_BOUND);
    EXPECT_EQ(ttProbe(keyWithLock(7, 20)), nullptr);
}

TEST_F(TranspositionTableTest, ADeeperEntryOfTheSameKeyOnlyGainsAMissingMove) {
    uint64_t key = keyWithLock(7);
    ttStore(key, 50, 0, 40, LOWER_BOUND);
    ttStore(key, -20, 123, 16, EXACT_SCORE);
    ttStore(key, -30, 456, 16, EXACT_SCORE);
    const TranspositionEntry* entry = ttProbe(key);
    ASSERT_EQ(entry, &bucket()[0]);
    EXPECT_EQ(entry->score, 50);
    EXPECT_EQ(entry->depth, 5);
    EXPECT_EQ(entry->move, 123);
    EXPECT_EQ(entry->flags, 3 * 16 + LOWER_BOUND);
}

TEST_F(TranspositionTableTest, AShallowerOrEqualEntryOfTheSameKeyIsOverwrittenInPlace) {
    bucket()[0] = {11, 0, 0, 9, 3 * 16};
    bucket()[1] = {7, 10, 99, 4, 0};
    ttStore(keyWithLock(7), -100, 321, 32, EXACT_SCORE);
    EXPECT_EQ(lockAt(1), 7u);
    EXPECT_EQ(bucket()[1].score, -100);
    EXPECT_EQ(bucket()[1].move, 321);
    EXPECT_EQ(bucket()[1].depth, 4);
    EXPECT_EQ(bucket()[1].flags, 3 * 16 + EXACT_SCORE);
    // The empty entries after it were not taken.
    EXPECT_EQ(lockAt(2), 0u);
    EXPECT_EQ(lockAt(0), 11u);
}

TEST_F(TranspositionTableTest, ReplacesTheShallowestOfTheOldestClass) {
    struct Case {
        TranspositionEntry entries[4];
        int victim;
    };
    const uint8_t now = 3 * 16, before = 2 * 16;
    const Case cases[] = {
        {{{1, 0, 0, 5, now}, {2, 0, 0, 2, now}, {3, 0, 0, 2, now}, {4, 0, 0, 7, now}}, 1},
        {{{1, 0, 0, 0, now}, {2, 0, 0, 40, before}, {3, 0, 0, 1, now}, {4, 0, 0, 3, now}}, 1},
        {{{1, 0, 0, 0, before}, {2, 0, 0, 0, now}, {3, 0, 0, 0, before}, {4, 0, 0, 0, now}}, 0},
        {{{1, 0, 0, 9, now}, {2, 0, 0, 8, now}, {3, 0, 0, 7, now}, {4, 0, 0, 6, before}}, 3},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) bucket()[i] = c.entries[i];
        ttStore(keyWithLock(9), 5, 77, 8, LOWER_BOUND);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(lockAt(i), i == c.victim ? 9u : uint32_t{c.entries[i].lock})
                << "victim " << c.victim << " entry " << i;
    }
}

TEST_F(TranspositionTableTest, StoresDepthInWholePliesAndNeverBelowZero) {
    const int depths[][2] = {{4, 0}, {-16, 0}, {-4, 0}, {8, 1}, {23, 2}, {520, 65}};
    uint32_t lock = 100;
    for (const auto& [units, plies] : depths) {
        ++lock;
        uint64_t key = keyWithLock(lock, 4 * (lock % 16));
        ttStore(key, 1, 0, units, UPPER_BOUND);
        const TranspositionEntry* entry = ttProbe(key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->depth, plies) << units;
    }
}

TEST_F(TranspositionTableTest, ThePositionsKeyFindsTheFirstMatchingEntryOfItsBucket) {
    bucket()[1] = {5, 1, 0, 0, 0};
    bucket()[3] = {5, 2, 0, 0, 0};
    EXPECT_EQ(ttProbe(keyWithLock(5)), &bucket()[1]);
    // The low two bits of the key do not move the bucket.
    EXPECT_EQ(ttProbe(keyWithLock(5, 11)), &bucket()[1]);
    EXPECT_EQ(ttProbe(keyWithLock(5, 12)), nullptr);
}

TEST_F(TranspositionTableTest, StoresAreFoundInEveryPartAndOnlyUntilTheTableIsCleared) {
    // 8192 entries: 128 parts of 64, whose bits take two words and a part of a third.
    ttAllocate(163840);
    ASSERT_EQ(ttMask, 8188u);
    const uint64_t firstEntries[] = {0, 60, 64, 4032, 4096, 4160, 8128, 8188};
    const uint32_t firstLock = 21;
    uint32_t lock = firstLock;
    for (uint64_t entry : firstEntries) {
        EXPECT_EQ(ttProbe(keyWithLock(lock, entry)), nullptr);
        ttStore(keyWithLock(lock, entry), static_cast<int>(lock), 0, 8, EXACT_SCORE);
        ++lock;
    }
    lock = firstLock;
    for (uint64_t entry : firstEntries) {
        const TranspositionEntry* found = ttProbe(keyWithLock(lock, entry));
        // A store into an unwritten part takes its bucket's first entry.
        ASSERT_EQ(found, transpositionTable + entry) << entry;
        EXPECT_EQ(found->score, static_cast<int>(lock));
        // A second lock in the same bucket takes the next entry, as the walk says.
        ttStore(keyWithLock(lock + 100, entry), 0, 0, 8, EXACT_SCORE);
        EXPECT_EQ(ttProbe(keyWithLock(lock + 100, entry)), transpositionTable + entry + 1);
        ++lock;
    }
    // A part between the stored ones stays unwritten and misses.
    EXPECT_EQ(ttProbe(keyWithLock(firstLock, 128)), nullptr);
    ttClear();
    for (uint64_t entry : firstEntries) EXPECT_EQ(ttProbe(keyWithLock(firstLock, entry)), nullptr);
    // An empty entry is still a hit for a zero lock.
    EXPECT_NE(ttProbe(keyWithLock(0, 64)), nullptr);
}

} // namespace
