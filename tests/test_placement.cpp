// Where a new window goes once sized: kept where it fits, else the free-most
// place inside the visible rectangle, else its top left part in sight.
#include <gtest/gtest.h>

#include "widgets/Placement.h"

TEST(Placement, AWindowThatFitsWhereItStandsStays)
{
    const QRect visible(0, 0, 1000, 770);
    // The window touches the right and bottom edges exactly (700 + 300 = 1000, 470 + 300 = 770)
    // and still counts as fitting. It stays although another window covers the same place.
    EXPECT_EQ(PlaceInside(visible, QSize(300, 300), QPoint(700, 470), {QRect(700, 470, 300, 300)}), QPoint(700, 470));
}

TEST(Placement, AWindowPartlyOutOfSightMovesInside)
{
    const QRect visible(0, 0, 1000, 770);
    struct Case {
        const char* what;
        QSize size;
        QPoint now;
        QList<QRect> others;
        QPoint expected;
    };
    // Beside the one window, (0, 300) would be free too, but the higher place wins. Below the full
    // row nothing is free: at (692, 374), the bottom right corner, only 232 x 22 pixels overlap.
    // In the last case (500, 370) covers 500 x 130 pixels of a window, while (0, 370) would cover
    // 500 x 400.
    const Case cases[] = {
        {"empty area: the top left", QSize(578, 405), QPoint(616, 0), {}, QPoint(0, 0)},
        {"beside the one window", QSize(300, 400), QPoint(0, 500), {QRect(0, 0, 300, 300)}, QPoint(300, 0)},
        {"below a full row",
         QSize(308, 396),
         QPoint(0, 393),
         {QRect(0, 0, 308, 396), QRect(308, 0, 308, 396), QRect(616, 0, 308, 396)},
         QPoint(692, 374)},
        {"the least overlap when nothing is free",
         QSize(500, 400),
         QPoint(800, 600),
         {QRect(0, 0, 500, 770), QRect(500, 0, 500, 500)},
         QPoint(500, 370)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint p = PlaceInside(visible, c.size, c.now, c.others);
        EXPECT_EQ(p, c.expected) << p.x() << "," << p.y();
        EXPECT_TRUE(visible.contains(QRect(p, c.size)));
    }
}

TEST(Placement, AWindowLargerThanTheAreaShowsItsTopLeft)
{
    const QRect visible(0, 0, 400, 300);
    // Each axis is settled by itself: 700 is wider than 400, so x becomes 0, while the height of
    // 200 fits and y only moves up to 300 - 200 = 100.
    EXPECT_EQ(PlaceInside(visible, QSize(700, 200), QPoint(150, 150), {}), QPoint(0, 100));
    EXPECT_EQ(PlaceInside(visible, QSize(700, 800), QPoint(-50, 40), {}), QPoint(0, 0));
}
