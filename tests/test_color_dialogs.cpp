/*
 * Drives the colour dialog and its single-channel editor with simulated mouse and key input, then
 * checks what reaches the window's colours and picture. A click that opens a dialog returns after
 * that dialog has closed, so a test registers its handler with WhenDialogShows before the click,
 * and the handler for the inner editor is registered from inside the outer one. Edits travel from
 * the editor to the colour dialog on the editor's OK, and from there to the window on the outer
 * OK. Expected pictures are rebuilt from the window's own counts with the core colour functions.
 * Painting and computing may still be running when a dialog closes, so the tests call WaitIdle
 * before they compare final pictures.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <cmath>

#include "base/ImageFile.h"
#include "core/ColorLevel.h"
#include "color/ColorDialog.h"
#include "color/StripBox.h"
#include "color/UniColorDialog.h"
#include "fractal/Manderu.h"
#include "tests/TestSupport.h"
#include "widgets/UpDown.h"

using ColorDialogTest = AppTest;

namespace {
// Clicks the centre of the named child, which is the default position of QTest::mouseClick. The
// check box tests below pass a point near the left edge instead, because the middle of a wide
// check box can lie beyond its label.
void Click(QWidget* parent, const char* name)
{
    QTest::mouseClick(Child<QWidget>(parent, QString::fromLatin1(name)), Qt::LeftButton);
}

// Replaces the text through real key events, so the box passes through every intermediate text:
// "80" arrives as an empty text, then "8", then "80". An empty text argument stops after the
// deletion, which the bad text test relies on.
void Retype(QWidget* d, const char* name, const QString& text)
{
    auto* e = Child<QLineEdit>(d, QString::fromLatin1(name));
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

// Every column of a strip, and its painted pixels, in the colours fn allows.
void ExpectStrip(TStripBox* strip, const std::function<bool(TColor)>& fn)
{
    // Compares two sources at once: the colour the strip reports for a column and the pixel it
    // painted there, taken at half height.
    const QImage shot = strip->grab().toImage();
    for (int i = 0; i < strip->width(); ++i) {
        const TColor c = strip->ColumnColor(i);
        // An ASSERT in a helper leaves only the helper, so after a failure here the calling test
        // still runs on and can close its dialogs.
        ASSERT_TRUE(fn(c)) << strip->objectName().toStdString() << " column " << i;
        ASSERT_EQ(Rgb(shot, i, strip->height() / 2), ToRgb(c)) << strip->objectName().toStdString() << " column " << i;
    }
}
}  // namespace

// Follows one edit through both OK buttons: the editor's OK puts it in frmColorDialog->FRed, and
// the colour dialog's OK puts it in the window and starts a repaint.
TEST_F(ColorDialogTest, EditedRedChannelIsAppliedAndRepainted)
{
    TfrmManderu* w = ComputedWindow(120, 2);
    WhenDialogShows(QStringLiteral("frmColorDialog"), [](QWidget* cd) {
        WhenDialogShows(QStringLiteral("frmUniColorDialog"), [](QWidget* ud) {
            Click(ud, "rbRight5");
            Retype(ud, "edtFreq", QStringLiteral("7"));
            Retype(ud, "edtMax", QStringLiteral("80"));
            Click(ud, "BitBtn1");
        });
        Click(cd, "btnRed");
        // The mask 0x0000FF and the lower bound 0 were left alone. The radio button supplies shape
        // 5 and the reversed flag, and the two retyped boxes supply 80 and 7.
        EXPECT_EQ(frmColorDialog->FRed, (TColorChannel{0x0000FF, 5, true, 0, 80, 7}));
        Click(cd, "BitBtn1");
    });
    QTest::mouseClick(w->btnColoring, Qt::LeftButton);
    EXPECT_EQ(w->FRed, (TColorChannel{0x0000FF, 5, true, 0, 80, 7}));
    EXPECT_EQ(w->FGreen, kDefaultGreen);
    ASSERT_NE(w->PaintThread(), nullptr);  // the image is being repainted
    // The picture and the file are read only after this wait, since the repaint checked just above
    // may still be writing pixels.
    ASSERT_TRUE(WaitIdle(w));
    const QImage shown = w->PaintBox1->Image();
    w->SaveImage(QStringLiteral("recoloured.bmp"));
    const QImage saved = LoadBitmap(QStringLiteral("recoloured.bmp"));
    // The reference uses the literal edited channel rather than w->FRed, so the pixel check does
    // not depend on what the window has stored.
    const TChannels channels{{0x0000FF, 5, true, 0, 80, 7}, kDefaultGreen, kDefaultBlue};
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint32_t expected = ToRgb(ValueToColorOf(channels, w->GetValue(x, y)));
            ASSERT_EQ(Rgb(saved, x, y), expected) << x << "," << y;
            ASSERT_EQ(Rgb(shown, x, y), expected) << x << "," << y;
        }
}

// The first round cancels both dialogs. The second accepts the editor, so the colour dialog does
// receive shape 6, and then cancels the colour dialog, which must still keep the change from the
// window.
TEST_F(ColorDialogTest, CancelAtEitherLevelLeavesTheWindowAlone)
{
    TfrmManderu* w = ComputedWindow(120, 2);
    for (bool cancelInner : {true, false}) {
        WhenDialogShows(QStringLiteral("frmColorDialog"), [cancelInner](QWidget* cd) {
            WhenDialogShows(QStringLiteral("frmUniColorDialog"), [cancelInner](QWidget* ud) {
                Click(ud, "rbLeft6");
                Click(ud, cancelInner ? "BitBtn2" : "BitBtn1");
            });
            Click(cd, "btnGreen");
            Click(cd, "BitBtn2");
        });
        QTest::mouseClick(w->btnColoring, Qt::LeftButton);
        EXPECT_EQ(w->FGreen, kDefaultGreen);
        EXPECT_EQ(frmColorDialog->FGreen, kDefaultGreen);  // the next run starts from the window's
    }
    // The next opening shows the window's channels again.
    WhenDialogShows(QStringLiteral("frmColorDialog"), [](QWidget* cd) {
        EXPECT_EQ(frmColorDialog->FGreen, kDefaultGreen);
        // With a new window's channels the palette starts black.
        ExpectStrip(frmColorDialog->pbColor, [](TColor) { return true; });
        // The condition passed for pbColor accepts any colour, so that call tests just the painted
        // pixels against ColumnColor. The black start is checked separately here.
        EXPECT_EQ(frmColorDialog->pbColor->ColumnColor(0), 0u);
        // Masking out the green byte leaves the red and blue bits, and one of them being set fails
        // the column.
        ExpectStrip(frmColorDialog->pbGreen, [](TColor c) { return (c & ~0x00FF00u) == 0; });
        Click(cd, "BitBtn2");
    });
    QTest::mouseClick(w->btnColoring, Qt::LeftButton);
}

// Opens the editor directly, without the colour dialog, on a channel whose shape, direction,
// bounds and frequency can each be recognised in a control.
TEST_F(ColorDialogTest, EditorShowsTheChannelItIsOpenedOn)
{
    TColorChannel ch{0x00FF00, 4, true, 10, 90, 7};
    WhenDialogShows(QStringLiteral("frmUniColorDialog"), [](QWidget* ud) {
        EXPECT_TRUE(Child<QRadioButton>(ud, QStringLiteral("rbRight4"))->isChecked());
        EXPECT_EQ(Child<QLineEdit>(ud, QStringLiteral("edtMax"))->text(), QStringLiteral("90"));
        EXPECT_EQ(Child<QLineEdit>(ud, QStringLiteral("edtMin"))->text(), QStringLiteral("10"));
        EXPECT_EQ(Child<QLineEdit>(ud, QStringLiteral("edtFreq"))->text(), QStringLiteral("7"));
        EXPECT_EQ(frmUniColorDialog->FChannel, (TColorChannel{0x00FF00, 4, true, 10, 90, 7}));
        // Every picture of a green channel is in shades of green.
        for (int n = 0; n < 6; ++n) {
            ExpectStrip(frmUniColorDialog->pbLeft[n], [](TColor c) { return (c & ~0x00FF00u) == 0; });
            ExpectStrip(frmUniColorDialog->pbRight[n], [](TColor c) { return (c & ~0x00FF00u) == 0; });
        }
        ExpectStrip(frmUniColorDialog->PaintBox1, [](TColor c) { return (c & ~0x00FF00u) == 0; });
        // Constant reversed: one flat colour, the lower bound's (10 % of 255).
        Click(ud, "rbRight2");
        // A reversed constant takes the lower bound: 10 % of 255 is 25.5, cut to 25, which is 0x19
        // in the green byte.
        ExpectStrip(frmUniColorDialog->PaintBox1, [](TColor c) { return c == 0x001900u; });
        Click(ud, "BitBtn2");
    });
    EXPECT_NE(frmUniColorDialog->Execute(ch), QDialog::Accepted);
    // The shape was changed to 2 before the cancel, so an unchanged ch shows that the editor hands
    // its edits back on OK and not while they are made.
    EXPECT_EQ(ch, (TColorChannel{0x00FF00, 4, true, 10, 90, 7}));
}

// The editor's second strip mixes the edited channel with the other two, which it reads from the
// global colour dialog. The three fields are therefore filled in before Execute.
TEST_F(ColorDialogTest, CombinedStripTakesTheOtherChannelsFromTheColourDialog)
{
    frmColorDialog->FGreen = {0x00FF00, 2, false, 0, 100, 1};
    frmColorDialog->FBlue = {0xFF0000, 2, false, 0, 50, 1};
    frmColorDialog->FRed = {0x0000FF, 2, false, 0, 100, 1};  // replaced by the edited channel
    TColorChannel red{0x0000FF, 2, true, 0, 100, 1};         // reversed constant: red byte 0
    WhenDialogShows(QStringLiteral("frmUniColorDialog"), [](QWidget* ud) {
        // Blue at 50 % is 127.5, cut to 127 or 0x7F in the high byte, green is full, and the
        // edited red gives 0. Had the dialog's own FRed been used, the low byte would be 0xFF and
        // the colour 0x7FFFFF.
        ExpectStrip(frmUniColorDialog->PaintBox2, [](TColor c) { return c == 0x7FFF00u; });
        Click(ud, "BitBtn1");
    });
    EXPECT_EQ(frmUniColorDialog->Execute(red), QDialog::Accepted);
}

// Covers a text that is no number, arrows pressed at the end of their range, and typed numbers
// beyond that range. The steps share one open editor, so each starts from the values the previous
// one left.
TEST_F(ColorDialogTest, BadTextsAndTheEndsOfTheArrowRanges)
{
    TColorChannel ch{0x0000FF, 1, false, 0, 100, 1};
    WhenDialogShows(QStringLiteral("frmUniColorDialog"), [this](QWidget* ud) {
        Retype(ud, "edtMax", QString());
        // The comparison is with a list of one entry, so the deletion must report exactly one
        // error. The channel keeps its last valid bound, 100.
        EXPECT_EQ(errors, QStringList{QStringLiteral("'' は整数ではありません")});
        EXPECT_EQ(frmUniColorDialog->FChannel.Upper, 100);
        Retype(ud, "edtMax", QStringLiteral("100"));
        QTest::mouseClick(Child<TUpDown>(ud, QStringLiteral("UpDown1"))->UpButton(), Qt::LeftButton);
        EXPECT_EQ(Child<QLineEdit>(ud, QStringLiteral("edtMax"))->text(), QStringLiteral("100"));
        QTest::mouseClick(Child<TUpDown>(ud, QStringLiteral("UpDown3"))->DownButton(), Qt::LeftButton);
        EXPECT_EQ(Child<QLineEdit>(ud, QStringLiteral("edtFreq"))->text(), QStringLiteral("1"));
        // UpDown2 belongs to the lower bound and one click moves it from 0 to 10. This 10 is also
        // the lower bound expected in the final channel.
        QTest::mouseClick(Child<TUpDown>(ud, QStringLiteral("UpDown2"))->UpButton(), Qt::LeftButton);
        EXPECT_EQ(frmUniColorDialog->FChannel.Lower, 10);
        // Typed values outside the arrow ranges are stored as typed.
        Retype(ud, "edtMax", QStringLiteral("150"));
        EXPECT_EQ(frmUniColorDialog->FChannel.Upper, 150);
        Click(ud, "BitBtn1");
    });
    frmUniColorDialog->Execute(ch);
    EXPECT_EQ(ch, (TColorChannel{0x0000FF, 1, false, 10, 150, 1}));
}

TEST_F(ColorDialogTest, WindowThatClosesItselfWhileTheDialogIsOpen)
{
    // A close that waited for the calculation completes while the colour
    // dialog's own event loop runs; the handler must not touch the window.
    TfrmManderu* w = NewMandelWindow(1200, 1);
    // QPointer turns null when the window is destroyed, whereas w would be left dangling. From the
    // moment the dialog opens, only alive may be asked about the window.
    QPointer<TfrmManderu> alive(w);
    w->StartCalc();
    // Close returns false because the calculation is still running, which is why the image is
    // large and has one thread's worth of work to finish. The window therefore still exists for
    // the click on btnColoring below.
    EXPECT_FALSE(w->Close());
    WhenDialogShows(QStringLiteral("frmColorDialog"), [&alive](QWidget* cd) {
        EXPECT_TRUE(WaitUntil([&alive] { return alive.isNull(); }, 20000));
        Click(cd, "BitBtn1");
    });
    QTest::mouseClick(w->btnColoring, Qt::LeftButton);
    EXPECT_TRUE(alive.isNull());
}

// While the dialogs are open the image follows every change of a curve;
// キャンセル puts the image back bit for bit, OK keeps the last one shown.
TEST_F(ColorDialogTest, TheImageFollowsTheCurveLiveAndCancelRestoresIt)
{
    TfrmManderu* w = ComputedWindow(120, 2);
    // copy() gives the reference picture its own pixels, so live repainting cannot change it.
    const QImage before = w->PaintBox1->Image().copy();
    auto expected = [w](const TChannels& channels) {
        QImage image(120, 120, QImage::Format_RGB32);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) image.setPixel(x, y, ToRgb(ValueToColorOf(channels, w->GetValue(x, y))));
        return image;
    };
    // Only edtFreq is retyped, so this has to equal kDefaultRed with the frequency 5.
    const TColorChannel edited{0x0000FF, 4, false, 0, 100, 5};
    // Cancel comes first because it must leave the window as it was. The OK round can then start
    // from the default channels again, and before stays valid for the cancelled round.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        WhenDialogShows(QStringLiteral("frmColorDialog"), [&, w, ok](QWidget* cd) {
            WhenDialogShows(QStringLiteral("frmUniColorDialog"), [&, w](QWidget* ud) {
                Retype(ud, "edtFreq", QStringLiteral("5"));
                // Handles pending events, so that a queued update of the picture is done before
                // the comparison.
                QApplication::processEvents();
                // Shown at once, while the editor is still open.
                EXPECT_EQ(w->PaintBox1->Image(), expected({edited, kDefaultGreen, kDefaultBlue}));
                Click(ud, "BitBtn1");
            });
            Click(cd, "btnRed");
            QApplication::processEvents();
            EXPECT_EQ(w->PaintBox1->Image(), expected({edited, kDefaultGreen, kDefaultBlue}));
            Click(cd, ok ? "BitBtn1" : "BitBtn2");
        });
        QTest::mouseClick(w->btnColoring, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(w->FRed, ok ? edited : kDefaultRed);
        EXPECT_EQ(w->PaintBox1->Image(), ok ? expected({edited, kDefaultGreen, kDefaultBlue}) : before);
        ASSERT_TRUE(WaitIdle(w));
        // The picture is compared again once the window is idle, so that a background repaint
        // finishing late with other colours would be noticed.
        EXPECT_EQ(w->PaintBox1->Image(), ok ? expected({edited, kDefaultGreen, kDefaultBlue}) : before);
    }
}

// How counts become levels, chosen in the dialog: the image follows at once,
// キャンセル puts the standard colours back bit for bit, OK keeps the choice
// (in the view text too), and smoothing asked for computes the image again
// with its smooth parts.
TEST_F(ColorDialogTest, TheLevelAndSmoothingAreChosenLive)
{
    TfrmManderu* w = ComputedWindow(120, 2);
    const QImage before = w->PaintBox1->Image().copy();
    // The cancelled round runs first, so the checks for index 0 and a disabled period box in the
    // second round also show that nothing of it stayed in the dialog.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        WhenDialogShows(QStringLiteral("frmColorDialog"), [&, w, ok](QWidget* cd) {
            auto* level = Child<QComboBox>(cd, QStringLiteral("cmbLevel"));
            auto* period = Child<QDoubleSpinBox>(cd, QStringLiteral("edtPeriod"));
            EXPECT_EQ(level->currentIndex(), 0);
            EXPECT_FALSE(period->isEnabled());
            level->setFocus();
            QTest::keyClick(level, Qt::Key_Down);
            QTest::keyClick(level, Qt::Key_Down);
            EXPECT_EQ(level->currentText(), QStringLiteral("周期"));
            EXPECT_TRUE(period->isEnabled());
            period->setFocus();
            period->selectAll();
            QTest::keyClicks(period, QStringLiteral("0.5"));
            // Tab takes the focus away and so ends the edit of the spin box.
            QTest::keyClick(period, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(w->Image().Coloring().Mode, TLevelMode::Cycle);
            EXPECT_EQ(w->Image().Coloring().Period, 0.5);
            EXPECT_NE(w->PaintBox1->Image(), before);  // shown at once
            auto* smooth = Child<QCheckBox>(cd, QStringLiteral("chkSmooth"));
            QTest::mouseClick(smooth, Qt::LeftButton, {}, QPoint(8, smooth->height() / 2));
            EXPECT_TRUE(smooth->isChecked());
            EXPECT_TRUE(w->Image().Coloring().Smooth);
            Click(cd, ok ? "BitBtn1" : "BitBtn2");
        });
        QTest::mouseClick(w->btnColoring, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(WaitIdle(w));
        if (!ok) {
            EXPECT_EQ(w->Image().Coloring(), TColoring{});
            EXPECT_EQ(w->PaintBox1->Image(), before);
        }
    }
    // The last round ended with OK, so the window now holds the chosen cycle and its smooth parts.
    const TColoring chosen = w->Image().Coloring();
    EXPECT_EQ(chosen.Mode, TLevelMode::Cycle);
    EXPECT_EQ(chosen.Period, 0.5);
    EXPECT_TRUE(chosen.Smooth);
    EXPECT_TRUE(w->Image().HasSmooth());
    EXPECT_EQ(w->Image().Saved(2).Coloring, chosen);
    // Each pixel in the colour of its smooth count's level.
    const QImage shown = w->PaintBox1->Image();
    int differ = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint32_t count = w->ValueCells()[y * 120 + x];
            // A count of 0 marks a pixel that stopped at the limit, so it gets no smooth part and
            // stays at level 0. Other pixels use the count plus their fraction.
            const long double s = count == 0 ? 0.0L : count + w->Image().SmoothParts()[y * 120 + x];
            const long double level = LevelOf(w->Image().Levels(), s);
            // Rounds the level to the nearest of 65535 steps: 0.5 becomes 32768 / 65535. The
            // reference needs this step to match the painted colours exactly, since a slightly
            // different level can move a colour byte by one.
            const long double q = std::floor(level * 65535.0L + 0.5L) / 65535.0L;
            const TColor c =
                ChannelValue(kDefaultRed, q) | ChannelValue(kDefaultGreen, q) | ChannelValue(kDefaultBlue, q);
            // Mismatches are counted and checked once after the loop, so a failure gives one
            // number instead of up to 14400 messages.
            differ += Rgb(shown, x, y) != ToRgb(c) ? 1 : 0;
        }
    EXPECT_EQ(differ, 0);
}

// Slopes from the dialog: the window computes its distance estimates once
// they are asked for, keeps the shading in its view, and a change of the
// light afterwards shows at once, while the dialog is open.
TEST_F(ColorDialogTest, SlopesComeFromTheDialogAndFollowItLive)
{
    TfrmManderu* w = ComputedWindow(120, 2);
    const QImage before = w->PaintBox1->Image().copy();
    WhenDialogShows(QStringLiteral("frmColorDialog"), [](QWidget* cd) {
        auto* slopes = Child<QCheckBox>(cd, QStringLiteral("chkSlopes"));
        EXPECT_FALSE(slopes->isChecked());
        EXPECT_FALSE(Child<QDoubleSpinBox>(cd, QStringLiteral("edtAngle"))->isEnabled());
        QTest::mouseClick(slopes, Qt::LeftButton, {}, QPoint(8, slopes->height() / 2));
        EXPECT_TRUE(Child<QDoubleSpinBox>(cd, QStringLiteral("edtAngle"))->isEnabled());
        Click(cd, "BitBtn1");
    });
    QTest::mouseClick(w->btnColoring, Qt::LeftButton);
    QApplication::processEvents();
    // Accepting the slopes starts the computation of the distances, so HasDistance and the lit
    // picture are read after the wait.
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_TRUE(w->Image().HasDistance());
    EXPECT_TRUE(w->Image().Saved(2).Coloring.Shading.Slopes);
    const QImage lit = w->PaintBox1->Image().copy();
    EXPECT_NE(lit, before);

    WhenDialogShows(QStringLiteral("frmColorDialog"), [w, lit](QWidget* cd) {
        auto* angle = Child<QDoubleSpinBox>(cd, QStringLiteral("edtAngle"));
        EXPECT_EQ(angle->value(), 45.0);
        // Turns the light by half a circle from 45, which changes the shading clearly.
        angle->setValue(225.0);
        QApplication::processEvents();
        EXPECT_EQ(w->Image().Coloring().Shading.Angle, 225.0);
        EXPECT_NE(w->PaintBox1->Image(), lit);  // shown at once
        Click(cd, "BitBtn2");
    });
    QTest::mouseClick(w->btnColoring, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(WaitIdle(w));
    // Cancel goes back to the state at this dialog's opening, not to the window's first state: the
    // angle returns to 45 and the slopes accepted earlier stay on.
    EXPECT_EQ(w->Image().Coloring().Shading.Angle, 45.0);  // cancelled
    EXPECT_EQ(w->PaintBox1->Image(), lit);
}

// A zoom frame's cycle (a period of many digits, an offset, a phase) comes
// through the dialog untouched when another control changes, though its
// boxes show it rounded; the phase box moves the colours at once.
TEST_F(ColorDialogTest, ACyclesNumbersSurviveTheDialogAndThePhaseTurnsTheColours)
{
    TfrmManderu* w = ComputedWindow(120, 2);
    // Starts from the window's current colouring, so the fields not set here keep their values.
    TColoring cycle = w->Image().Coloring();
    cycle.Mode = TLevelMode::Cycle;
    cycle.Period = 0.0327868852459016;
    cycle.Offset = 320.25;
    cycle.Phase = 0.375;
    w->SetColoring(cycle);
    ASSERT_TRUE(WaitIdle(w));
    const QImage before = w->Image().Picture();
    WhenDialogShows(QStringLiteral("frmColorDialog"), [](QWidget* cd) {
        // The box shows 320.25 with one decimal. If the dialog read its boxes back when another
        // control changed, the offset would become 320.3 and the period would lose its last
        // digits.
        EXPECT_EQ(Child<QDoubleSpinBox>(cd, QStringLiteral("edtOffset"))->value(), 320.3);
        EXPECT_EQ(Child<QDoubleSpinBox>(cd, QStringLiteral("edtPhase"))->value(), 0.375);
        EXPECT_TRUE(Child<QDoubleSpinBox>(cd, QStringLiteral("edtPhase"))->isEnabled());
        EXPECT_TRUE(Child<QDoubleSpinBox>(cd, QStringLiteral("edtPeriod"))
                        ->toolTip()
                        .startsWith(QStringLiteral("周期: 色が 1 回りする間に ln(反復回数 + 足す数) が増える量")));
        auto* smooth = Child<QCheckBox>(cd, QStringLiteral("chkSmooth"));
        QTest::mouseClick(smooth, Qt::LeftButton, {}, QPoint(8, smooth->height() / 2));
        // The second click undoes the first, so the colouring must end equal to cycle although a
        // control has changed twice.
        QTest::mouseClick(smooth, Qt::LeftButton, {}, QPoint(8, smooth->height() / 2));
        Click(cd, "BitBtn1");
    });
    QTest::mouseClick(w->btnColoring, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_EQ(w->Image().Coloring(), cycle);
    EXPECT_EQ(w->Image().Picture(), before);

    WhenDialogShows(QStringLiteral("frmColorDialog"), [w, before](QWidget* cd) {
        // Adds half a turn to the phase. The level is the fractional part of the turns, so a pixel
        // at level 0.6 moves to 0.1.
        Child<QDoubleSpinBox>(cd, QStringLiteral("edtPhase"))->setValue(0.875);
        QApplication::processEvents();
        EXPECT_EQ(w->Image().Coloring().Phase, 0.875);
        // Changing the phase must leave the period at full precision, not at the rounded value its
        // box shows.
        EXPECT_EQ(w->Image().Coloring().Period, 0.0327868852459016);
        EXPECT_NE(w->Image().Picture(), before);  // shown at once
        Click(cd, "BitBtn1");
    });
    QTest::mouseClick(w->btnColoring, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_EQ(w->Image().Saved(2).Coloring.Phase, 0.875);
}
