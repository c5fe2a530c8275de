/*
 * Sends mouse moves, drags and clicks to fractal windows and checks the selection square, the
 * status bar and the windows that zoom and migration open. A test computes a source window, drags
 * from the square's centre outwards, presses btnKakudai or btnMig and fetches the opened window
 * through Newest. The new window calculates in the background, so its pixels are compared with
 * ReferenceValues only after WaitIdle.
 */
#include <QPushButton>

#include "fractal/Julia.h"
#include "fractal/Manderu2.h"
#include "fractal/Manderu3.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

using SelectionTest = AppTest;

namespace {
const TView kDefaultView{MakeComplex(-2.2L, -1.35L), MakeComplex(0.5L, -1.35L), MakeComplex(-2.2L, 1.35L)};

// Cuts towards zero and does not round, so 149.85 becomes 149.
QPoint Trunc(TPointL p) { return QPoint(int(std::trunc(p.X)), int(std::trunc(p.Y))); }

// Relies on ChildForms listing the latest window first. The result is null when the list is empty
// or its first form is not a TfrmManderu.
TfrmManderu* Newest() { return dynamic_cast<TfrmManderu*>(ChildForms().value(0)); }
}  // namespace

TEST_F(SelectionTest, PointerPositionShowsInThePlane)
{
    // The view is 2.7 wide over 200 pixels, 0.0135 each. Pixel 40 is -2.2 + 0.54 = -1.66, shown as
    // -1.7; y runs downwards, so pixel 50 is 1.35 - 0.675 = 0.675, shown as 0.68.
    TfrmManderu* w = Computed(new TfrmManderu(nullptr), 200);
    QTest::mouseMove(w->PaintBox1, QPoint(100, 100));
    EXPECT_EQ(w->StatusBar1->PanelText(0), QStringLiteral("r:-0.85 i:0"));
    QTest::mouseMove(w->PaintBox1, QPoint(40, 100));
    EXPECT_EQ(w->StatusBar1->PanelText(0), QStringLiteral("r:-1.7 i:0"));
    QTest::mouseMove(w->PaintBox1, QPoint(100, 50));
    EXPECT_EQ(w->StatusBar1->PanelText(0), QStringLiteral("r:-0.85 i:0.68"));
}

// Each window of a zoom chain tells its magnification and its centre with
// the decimals that tell its pixels apart; the pointer's full position is
// panel 0's tip.
TEST_F(SelectionTest, AZoomChainShowsWhereEachWindowIs)
{
    TfrmManderu* w = Computed(new TfrmManderu(nullptr), 200);
    EXPECT_EQ(w->StatusBar1->PanelText(2), QStringLiteral("倍率 1  中心 -0.85+0.00i"));
    QTest::mouseMove(w->PaintBox1, QPoint(40, 50));
    EXPECT_EQ(w->StatusBar1->PanelText(0), QStringLiteral("r:-1.7 i:0.68"));
    EXPECT_EQ(w->StatusBar1->PanelTip(0).toStdString(), "-1.66+0.68i");

    // A drag of 10 pixels selects a square about 20 wide, a tenth of the window, hence 10. Drags
    // of 5 and 1 then multiply by about 20 and 100, giving 201 and about 20200, or 10^4.3. More
    // decimals of the centre appear at each step.
    const struct {
        QPoint from, to;
        const char* location;
    } steps[] = {
        {{100, 100}, {110, 100}, "倍率 10  中心 -0.850+0.000i"},
        {{140, 60}, {145, 60}, "倍率 201  中心 -0.79616+0.05384i"},
        {{20, 180}, {21, 180}, "倍率 10^4.3  中心 -0.8015288+0.0484712i"},
    };
    for (const auto& step : steps) {
        Drag(w, step.from, step.to);
        QTest::mouseClick(w->btnKakudai, Qt::LeftButton);
        // The next drag must go to the window just opened, or the magnifications would not
        // multiply.
        w = Newest();
        ASSERT_TRUE(WaitIdle(w));
        EXPECT_EQ(w->StatusBar1->PanelText(2).toStdString(), step.location);
    }
}

TEST_F(SelectionTest, HorizontalDragThenZoom)
{
    TfrmManderu* w = Computed(new TfrmManderu(nullptr), 200);
    Drag(w, QPoint(100, 100), QPoint(150, 100));
    // The press point becomes the centre and the drag length the size; a level drag leaves the
    // angle at 0.
    EXPECT_EQ(w->FSelX, 100.0L);
    EXPECT_EQ(w->FSelY, 100.0L);
    EXPECT_EQ(w->FSelSize, 50.0L);
    EXPECT_EQ(w->FSelAngle, 0.0L);
    const TSelection s = w->Selection();
    // The corners are slightly inside 50 and 150, at about 50.15 and 149.85, which is why the far
    // ones truncate to 149.
    EXPECT_EQ(Trunc(SelTopLeft(s)), QPoint(50, 50));
    EXPECT_EQ(Trunc(SelTopRight(s)), QPoint(149, 50));
    EXPECT_EQ(Trunc(SelBottomRight(s)), QPoint(149, 149));
    EXPECT_EQ(Trunc(SelBottomLeft(s)), QPoint(50, 149));
    EXPECT_TRUE(w->btnKakudai->isEnabled());
    EXPECT_TRUE(w->btnMig->isEnabled());
    EXPECT_TRUE(w->btnSequence->isEnabled());

    QTest::mouseClick(w->btnKakudai, Qt::LeftButton);
    TfrmManderu* z = Newest();
    ASSERT_NE(z, w);
    EXPECT_EQ(typeid(*z), typeid(TfrmManderu));
    EXPECT_NEAR(double(z->FBottomLeft.Re), -1.52299, 1e-5);
    EXPECT_NEAR(double(z->FBottomLeft.Im), -0.67299, 1e-5);
    EXPECT_NEAR(double(z->FBottomRight.Re), -0.17701, 1e-5);
    EXPECT_NEAR(double(z->FBottomRight.Im), -0.67299, 1e-5);
    EXPECT_NEAR(double(z->FTopLeft.Re), -1.52299, 1e-5);
    EXPECT_NEAR(double(z->FTopLeft.Im), 0.67299, 1e-5);
    // Exactly the unrounded corners mapped through the source's view.
    const TPointL bl = w->GetSelBottomLeft();
    EXPECT_EQ(z->FBottomLeft.Re, w->PixelToPlane(bl.X, bl.Y).Re);
    // -1 marks a window without a selection; the zoomed one does not inherit the square.
    EXPECT_EQ(z->FSelSize, -1.0L);
    ASSERT_TRUE(WaitIdle(z));
    EXPECT_EQ(WindowValues(z), ReferenceValues(Kind::Mandel2, z->View(), 200, 200));
    EXPECT_EQ(w->FSelSize, 50.0L);  // the source keeps its selection
}

TEST_F(SelectionTest, DiagonalDragsTurnTheSquareAndTheZoomedView)
{
    TfrmManderu* w = Computed(new TfrmManderu(nullptr), 200);
    // This is 100 times asin(0.01), about 1.0000167. The result is compared exactly below, so the
    // order of operations matters.
    const long double angle = 100.0L * std::atan2(0.01L, std::sqrt(1.0L - 0.01L * 0.01L));
    Drag(w, QPoint(100, 100), QPoint(200, 200));
    EXPECT_EQ(w->FSelSize, 100.0L);
    EXPECT_EQ(w->FSelAngle, angle);
    EXPECT_NEAR(double(w->FSelAngle), 1.0000167, 1e-7);
    Drag(w, QPoint(100, 100), QPoint(0, 200));
    // The size is 100, not the diagonal of 141.4, and mirroring the drag only turns the sign of
    // the angle.
    EXPECT_EQ(w->FSelSize, 100.0L);
    EXPECT_EQ(w->FSelAngle, -angle);

    Drag(w, QPoint(90, 110), QPoint(130, 80));
    QTest::mouseClick(w->btnKakudai, Qt::LeftButton);
    TfrmManderu* z = Newest();
    ASSERT_TRUE(WaitIdle(z));
    EXPECT_NE(z->FBottomRight.Im, z->FBottomLeft.Im);  // a turned view
    EXPECT_EQ(WindowValues(z), ReferenceValues(Kind::Mandel2, z->View(), 200, 200));
}

TEST_F(SelectionTest, ClickWithoutDragEnablesButtonsButZoomAndMigrationDoNothing)
{
    TfrmManderu* w = Computed(new TfrmManderu(nullptr), 100);
    // A right click enables the buttons but sets no square, so the size stays -1; the left click
    // then gives a square of size 0. Neither has an area to zoom into.
    QTest::mouseClick(w->PaintBox1, Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_EQ(w->FSelSize, -1.0L);
    EXPECT_TRUE(w->btnKakudai->isEnabled());
    QTest::mouseClick(w->PaintBox1, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(w->FSelSize, 0.0L);
    EXPECT_EQ(w->FSelAngle, 0.0L);
    QTest::mouseClick(w->btnKakudai, Qt::LeftButton);
    QTest::mouseClick(w->btnMig, Qt::LeftButton);
    EXPECT_EQ(ChildForms().size(), 1);
}

TEST_F(SelectionTest, MigrationTakesTheSelectionCentreAsConstant)
{
    TfrmManderu* w = Computed(new TfrmManderu(nullptr), 200, 3);
    TColorChannel green = kDefaultGreen;
    green.Freq = 4;
    w->SetGreen(green);
    Drag(w, QPoint(100, 100), QPoint(150, 100));
    QTest::mouseClick(w->btnMig, Qt::LeftButton);
    auto* j = dynamic_cast<TfrmJulia*>(Newest());
    ASSERT_NE(j, nullptr);
    // The centre pixel 100 maps to -2.2 + 1.35 = -0.85. Size, threads and colours come from the
    // source window, but the view is the Julia window's own, from -1.5 to 1.5.
    EXPECT_EQ(j->FJuliaC.Re, -0.85L);
    EXPECT_EQ(j->FJuliaC.Im, 0.0L);
    EXPECT_EQ(j->FCalcWidth, 200);
    EXPECT_EQ(j->FThreadCount, 3);
    EXPECT_EQ(j->FGreen, green);
    EXPECT_EQ(j->FBottomLeft.Re, -1.5L);
    EXPECT_EQ(j->FTopLeft.Im, 1.5L);
    EXPECT_FALSE(j->btnMig->isVisible());
    EXPECT_EQ(j->FBaseName, QStringLiteral("frmJulia"));
    // Must run before the calculation is stopped: the setter is refused only while it is going on.
    try {
        j->SetJuliaC(MakeComplex(0, 0));
        ADD_FAILURE() << "the constant changed during the calculation";
    } catch (const EFractalError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("計算中のプロパティ変更は許可されません"));
    }
    j->StopCalc();
    EXPECT_TRUE(WaitIdle(j));
}

TEST_F(SelectionTest, EachPowerMigratesToItsOwnJuliaClass)
{
    struct Case {
        std::function<TfrmManderu*()> make;
        Kind julia;
        // A reference, because std::type_info cannot be copied.
        const std::type_info& type;
    };
    const Case cases[] = {
        {[] { return new TfrmManderu(nullptr); }, Kind::Julia2, typeid(TfrmJulia)},
        {[] { return new TfrmManderu2(nullptr); }, Kind::Julia3, typeid(TfrmJulia2)},
        {[] { return new TfrmManderu3(nullptr); }, Kind::Julia4, typeid(TfrmJulia3)},
    };
    for (const Case& c : cases) {
        TfrmManderu* m = Computed(c.make(), 24);
        // Relies on the order of Kind: each Mandelbrot kind stands three places before the Julia
        // kind of the same power.
        EXPECT_EQ(WindowValues(m), ReferenceValues(Kind(int(c.julia) - 3), m->View(), 24, 24));
        Drag(m, QPoint(12, 12), QPoint(16, 12));
        QTest::mouseClick(m->btnMig, Qt::LeftButton);
        auto* j = dynamic_cast<TfrmJulia*>(Newest());
        ASSERT_NE(j, nullptr);
        // The cast above also accepts classes derived from TfrmJulia, so only typeid proves the
        // exact one.
        EXPECT_EQ(typeid(*j), c.type);
        ASSERT_TRUE(WaitIdle(j));
        EXPECT_EQ(WindowValues(j), ReferenceValues(c.julia, j->View(), 24, 24, j->FJuliaC));
    }
}

TEST_F(SelectionTest, ZoomingAJuliaWindowKeepsClassAndConstant)
{
    // A constant outside the set keeps the straightforward loop quick.
    TfrmManderu* m = Computed(new TfrmManderu(nullptr), 60);
    // With 0.045 per pixel, (50, 8) is the constant 0.05+0.99i.
    Drag(m, QPoint(50, 8), QPoint(53, 8));
    QTest::mouseClick(m->btnMig, Qt::LeftButton);
    auto* j = dynamic_cast<TfrmJulia*>(Newest());
    ASSERT_NE(j, nullptr);
    ASSERT_TRUE(WaitIdle(j));
    Drag(j, QPoint(30, 30), QPoint(45, 20));
    QTest::mouseClick(j->btnKakudai, Qt::LeftButton);
    auto* z = dynamic_cast<TfrmJulia*>(Newest());
    ASSERT_NE(z, nullptr);
    ASSERT_NE(z, j);
    EXPECT_EQ(typeid(*z), typeid(TfrmJulia));
    EXPECT_EQ(z->FJuliaC.Re, j->FJuliaC.Re);
    EXPECT_EQ(z->FJuliaC.Im, j->FJuliaC.Im);
    ASSERT_TRUE(WaitIdle(z));
    EXPECT_EQ(WindowValues(z), ReferenceValues(Kind::Julia2, z->View(), 60, 60, z->FJuliaC));
}

TEST_F(SelectionTest, RealConstantInsideTheSetAtASmallSize)
{
    TfrmManderu* m = Computed(new TfrmManderu(nullptr), 24);
    Drag(m, QPoint(12, 12), QPoint(14, 12));
    QTest::mouseClick(m->btnMig, Qt::LeftButton);
    auto* j = dynamic_cast<TfrmJulia*>(Newest());
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->FJuliaC.Re, -0.85L);
    // The constant -0.85 lies within 1/4 of -1, inside the set, so many points never escape and
    // run to the iteration limit. Hence the small window and the longer wait.
    ASSERT_TRUE(WaitIdle(j, 300000));
    EXPECT_EQ(WindowValues(j), ReferenceValues(Kind::Julia2, j->View(), 24, 24, j->FJuliaC));
}
