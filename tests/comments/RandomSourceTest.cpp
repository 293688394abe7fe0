/*
 * Checks that seeded draws are repeatable, cover their whole range and refuse an empty one.
 */
#include "comments/RandomSource.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

using quillora::comments::RandomSource;

namespace {

TEST(RandomSource, SameSeedDrawsTheSameSequence) {
    RandomSource first(42);
    RandomSource second(42);
    std::vector<qsizetype> a;
    std::vector<qsizetype> b;
    // The draws alternate, so a state shared by the two sources would make the sequences differ.
    for (int i = 0; i < 20; ++i) {
        a.push_back(first.position(1000));
        b.push_back(second.position(1000));
    }
    EXPECT_EQ(a, b);
}

TEST(RandomSource, DrawsEveryValueOfTheRangeAndNothingElse) {
    RandomSource random(5);
    std::set<qsizetype> positions;
    std::set<int> stars;
    // With 200 draws a missing value is wildly unlikely, and the fixed seed keeps the outcome the
    // same on each run.
    for (int i = 0; i < 200; ++i) {
        positions.insert(random.position(4));
        stars.insert(random.between(3, 5));
    }
    // position(4) excludes 4, while between(3, 5) includes both ends.
    EXPECT_EQ(positions, (std::set<qsizetype>{0, 1, 2, 3}));
    EXPECT_EQ(stars, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(random.position(1), 0);
    EXPECT_EQ(random.between(7, 7), 7);
}

TEST(RandomSource, RefusesEmptyRanges) {
    RandomSource random(5);
    EXPECT_THROW(random.position(0), std::invalid_argument);
    EXPECT_THROW(random.between(5, 3), std::invalid_argument);
}

} // namespace
