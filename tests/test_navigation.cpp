// A window's moves in place, driven by real events: the wheel zooms about
// the point under the pointer, the keys and the middle button move the
// view, crossing the 80-bit wall turns the window deep and back, and
// Alt+Left and Alt+Right bring back each view exactly as it was.
#include <QApplication>
#include <QMenu>
#include <QWheelEvent>

#include "deep/DeepView.h"
#include "fractal/Julia.h"
#include "fractal/Navigation.h"
#include "tests/TestSupport.h"

using NavigationTest = AppTest;

namespace {
void Turn(TfrmManderu* w, QPoint at, int angle)
{
    const QPointF local(at);
    QWheelEvent event(local, w->PaintBox1->mapToGlobal(local), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->PaintBox1, &event);
}

// The plane point under pixel position (x, y), deep or not.
TComplex PointAt(const TfrmManderu* w, long double x, long double y)
{
    const TComplex p = w->PixelToPlane(x, y);
    if (!w->Deep()) return p;
    const TDeepView& v = *w->Image().DeepView();
    return TComplex{v.CentreRe.ToLongDouble() + p.Re, v.CentreIm.ToLongDouble() + p.Im};
}

long double Distance(TComplex a, TComplex b) { return CHypot(CSub(a, b)); }
}  // namespace

TEST_F(NavigationTest, TheWheelZoomsInPlaceAndAltLeftBringsTheViewBack)
{
    TfrmManderu* w = Computed(new TfrmManderu(nullptr), 120);
    const TView first = w->View();
    const std::vector<uint32_t> firstValues = WindowValues(w);
    const QImage firstPicture = w->PaintBox1->Image().copy();
    const QPoint at(60, 80);
    const TComplex point = PointAt(w, at.x(), at.y());

    // A touchpad's small steps add up to one notch.
    for (int k = 0; k < 3; ++k) Turn(w, at, 40);
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_EQ(ChildForms().size(), 1) << "the window zooms itself";
    const long double width = ViewWidth(w->View());
    EXPECT_LE(width, 0.75L * ViewWidth(first));
    EXPECT_NEAR(double(width / ViewWidth(first)), 0.5, 1e-12);
    EXPECT_LE(Distance(PointAt(w, at.x(), at.y()), point), width / 120) << "the point stays under the pointer";
    EXPECT_NE(WindowValues(w), firstValues);
    const TView zoomed = w->View();
    EXPECT_EQ(w->StatusBar1->PanelText(2), w->LocationText());

    // Back: the first view, pixel for pixel; forward: the zoomed one again.
    QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_EQ(w->View().BottomLeft.Re, first.BottomLeft.Re);
    EXPECT_EQ(w->View().TopLeft.Im, first.TopLeft.Im);
    EXPECT_EQ(WindowValues(w), firstValues);
    EXPECT_EQ(w->PaintBox1->Image(), firstPicture);
    EXPECT_FALSE(w->Navigation()->CanGoBack());
    EXPECT_TRUE(w->Navigation()->CanGoForward());
    QTest::keyClick(w, Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_EQ(w->View().BottomRight.Re, zoomed.BottomRight.Re);

    // Out with the other direction, about the same point.
    Turn(w, at, -120);
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_NEAR(double(ViewWidth(w->View()) / ViewWidth(first)), 1.0, 1e-12);
    EXPECT_LE(Distance(PointAt(w, at.x(), at.y()), point), ViewWidth(w->View()) / 120);

    // + and - about the centre; a middle drag moves the picture's point along.
    const TComplex centre = PointAt(w, 60, 60);
    QTest::keyClick(w, Qt::Key_Plus);
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_NEAR(double(ViewWidth(w->View()) / ViewWidth(first)), 0.5, 1e-12);
    EXPECT_LE(Distance(PointAt(w, 60, 60), centre), ViewWidth(w->View()) / 120);
    const TComplex grabbed = PointAt(w, 50, 50);
    QTest::mousePress(w->PaintBox1, Qt::MiddleButton, {}, QPoint(50, 50));
    QTest::mouseMove(w->PaintBox1, QPoint(90, 70));
    QTest::mouseRelease(w->PaintBox1, Qt::MiddleButton, {}, QPoint(90, 70));
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_LE(Distance(PointAt(w, 90, 70), grabbed), ViewWidth(w->View()) / 120);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Notches that come while the window computes stop it and go on from the
// view they asked for: three notches are a view an eighth as wide, and the
// views between, never shown, are not kept.
TEST_F(NavigationTest, NotchesWhileComputingAddUp)
{
    TfrmManderu* w = NewMandelWindow(300, 2);
    const TView first = w->View();
    w->StartCalc();
    const QPoint at(150, 150);
    for (int k = 0; k < 3; ++k) Turn(w, at, 120);
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_NEAR(double(ViewWidth(w->View()) / ViewWidth(first)), 0.125, 1e-12);
    QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_EQ(w->View().BottomLeft.Re, first.BottomLeft.Re);
    EXPECT_EQ(w->View().BottomRight.Re, first.BottomRight.Re);
}

// Crossing the 80-bit wall in place: the window turns deep, with what a
// deep window needs, and 80-bit again on the way out.
TEST_F(NavigationTest, CrossingTheWallInPlaceTurnsTheWindowDeepAndBack)
{
    TfrmManderu* w = NewMandelWindow(100, 2);
    // A pixel 1.5 times the wall's spacing at the seahorse valley.
    const long double re = -0.7436438870371587L, im = 0.1318259042053120L;
    const long double half = 100 * 1.5L * 1024.0L * 0x1p-64L / 2;
    w->SetBottomLeft(MakeComplex(re - half, im - half));
    w->SetBottomRight(MakeComplex(re + half, im - half));
    w->SetTopLeft(MakeComplex(re - half, im + half));
    w->StartCalc();
    ASSERT_TRUE(WaitIdle(w));
    ASSERT_FALSE(w->Deep());
    const long double before = ViewWidth(w->View());
    const TComplex point = PointAt(w, 30, 40);
    Turn(w, QPoint(30, 40), 120);
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_TRUE(w->Deep());
    EXPECT_TRUE(w->Image().AutoLimit());
    EXPECT_NEAR(double(ViewWidth(w->View()) / before), 0.5, 1e-9);
    EXPECT_LE(Distance(PointAt(w, 30, 40), point), ViewWidth(w->View()) / 100);
    Turn(w, QPoint(30, 40), -120);
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_FALSE(w->Deep());
    EXPECT_NEAR(double(ViewWidth(w->View()) / before), 1.0, 1e-9);
    EXPECT_LE(Distance(PointAt(w, 30, 40), point), before / 100);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A Julia window zooms in place as the Mandelbrot windows do, keeping its
// kind and its constant, and comes back exactly.
TEST_F(NavigationTest, AJuliaWindowKeepsItsConstantInPlace)
{
    auto* julia = new TfrmJulia(nullptr);
    julia->SetJuliaC(MakeComplex(-0.12L, 0.75L));
    TfrmManderu* w = Computed(julia, 100);
    const TView first = w->View();
    const std::vector<uint32_t> firstValues = WindowValues(w);
    const TComplex point = PointAt(w, 20, 70);
    Turn(w, QPoint(20, 70), 120);
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_EQ(typeid(*w), typeid(TfrmJulia));
    EXPECT_EQ(w->Image().JuliaC().Re, -0.12L);
    EXPECT_EQ(w->Image().JuliaC().Im, 0.75L);
    EXPECT_NEAR(double(ViewWidth(w->View()) / ViewWidth(first)), 0.5, 1e-12);
    EXPECT_LE(Distance(PointAt(w, 20, 70), point), ViewWidth(w->View()) / 100);
    EXPECT_NE(WindowValues(w), firstValues);
    QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_EQ(WindowValues(w), firstValues);
}
