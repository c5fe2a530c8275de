// One figure for a whole image computed in rounds: it never falls, a later
// round starts where the image stands, and the time left follows the rate.
#include <gtest/gtest.h>

#include "core/ImageProgress.h"

TEST(ImageProgress, OneFigureOverTheRoundsOfALimit)
{
    TImageProgress p;
    p.BeginRound(100, 100, 0.0, true);
    EXPECT_EQ(p.At(0.0, 0.0).Percent, 0);
    EXPECT_EQ(p.At(0.5, 1.0).Percent, 50);
    EXPECT_EQ(p.At(0.25, 1.5).Percent, 50) << "never falls";
    const TImageProgressFigure end = p.At(1.0, 2.0);
    EXPECT_EQ(end.Percent, 99) << "100 only once done";
    EXPECT_EQ(end.Round, 1);

    // Where more rounds may follow, the first is worth half; 40 pixels left
    // at the limit: the second starts at 60 % and is worth what the first
    // settled of its own (60 %) of its 40 pixels.
    p.BeginRound(100, 100, 0.0, true, true);
    EXPECT_EQ(p.At(1.0, 1.0).Percent, 50);
    p.BeginRound(40, 100, 2.0, false);
    TImageProgressFigure f = p.At(0.0, 2.0);
    EXPECT_EQ(f.Percent, 60);
    EXPECT_EQ(f.Round, 2);
    EXPECT_EQ(p.At(0.5, 3.0).Percent, 72);
    // 30 left of 40: the third round is worth a quarter of its 30 pixels.
    p.BeginRound(30, 100, 4.0, false);
    f = p.At(0.0, 4.0);
    EXPECT_EQ(f.Percent, 72) << "70 % settled, the figure above it stays";
    EXPECT_EQ(f.Round, 3);
    EXPECT_EQ(p.At(1.0, 5.0).Percent, 77);

    // A fresh start (a new view) starts again.
    p.BeginRound(100, 100, 10.0, true);
    EXPECT_EQ(p.At(0.0, 10.0).Percent, 0);
    EXPECT_EQ(p.At(0.0, 10.0).Round, 1);
}

TEST(ImageProgress, TheTimeLeftFollowsTheRate)
{
    TImageProgress p;
    p.BeginRound(100, 100, 10.0, true);
    EXPECT_LT(p.At(0.1, 10.2).SecondsLeft, 0.0) << "not known in the first half second";
    // A quarter in 2 s: 6 s left.
    EXPECT_DOUBLE_EQ(p.At(0.25, 12.0).SecondsLeft, 6.0);
    EXPECT_DOUBLE_EQ(p.At(0.5, 14.0).SecondsLeft, 4.0);
}
