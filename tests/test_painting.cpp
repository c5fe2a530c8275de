/*
 * Checks how a computed window gets onto its backing image and from there into files. The painting
 * tests fill the image with a marker colour, request a paint and watch the rows change: a request
 * from idle paints at once, while one that meets a running pass restarts it after a two-second
 * pause. Several tests make two requests in a row just to hold a window in that pause, then close
 * or resize it. The saving tests write through SaveImage or the save dialog, read the file back
 * and compare each pixel with the colour of its value.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include "base/Bmp.h"
#include "base/ImageFile.h"
#include "fractal/Manderu.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"

using PaintingTest = AppTest;

namespace {
// Opaque magenta, filled in before a pass so that rows not yet painted can be told apart.
constexpr QRgb kSentinel = 0xFFFF00FF;

// Rows of the backing image that no longer hold the sentinel colour.
int PaintedRows(TfrmManderu* w)
{
    const QImage& img = w->PaintBox1->Image();
    int rows = 0;
    // Column 0 stands for the whole row, so progress is counted by rows and not by pixels.
    for (int y = 0; y < img.height(); ++y)
        if (img.pixel(0, y) != kSentinel) ++rows;
    return rows;
}

// Compares img with colours worked out afresh from the window's values, stopping at the first
// difference. left and top say where in img the window's pixel (0, 0) lies.
bool ImageShowsValues(TfrmManderu* w, const QImage& img, int left = 0, int top = 0)
{
    for (int y = 0; y < w->FCalcHeight; ++y)
        for (int x = 0; x < w->FCalcWidth; ++x)
            if (Rgb(img, left + x, top + y) != ToRgb(w->ValueToColor(w->GetValue(x, y)))) return false;
    return true;
}
}  // namespace

TEST_F(PaintingTest, PassFromIdlePaintsAtOnceTopDown)
{
    TfrmManderu* w = ComputedWindow(200, 2);
    w->PaintBox1->Image().fill(kSentinel);
    QElapsedTimer t;
    t.start();
    w->PaintBox1Paint();
    ASSERT_NE(w->PaintThread(), nullptr);
    ASSERT_TRUE(WaitUntil([w] { return PaintedRows(w) == 200; }, 5000));
    // Less than the two-second pause, so a pass that paused first would fail here.
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_TRUE(ImageShowsValues(w, w->PaintBox1->Image()));
    EXPECT_TRUE(WaitIdle(w));
}

TEST_F(PaintingTest, RestartPausesTwoSecondsThenPaintsFromRowZero)
{
    TfrmManderu* w = ComputedWindow(200, 2);
    ASSERT_TRUE(WaitIdle(w));
    w->PaintBox1->Image().fill(kSentinel);
    // The first request starts a pass; its first batch is still waiting when
    // the second request restarts it, so that batch paints nothing.
    w->PaintBox1Paint();
    w->PaintBox1Paint();
    QElapsedTimer t;
    t.start();
    // Still inside the pause, so not one row may have changed.
    QTest::qWait(1500);
    EXPECT_EQ(PaintedRows(w), 0);
    ASSERT_TRUE(WaitUntil([w] { return PaintedRows(w) == 200; }, 5000));
    // The lower bound sits a little under 2000 ms because the clock starts only after the request
    // that began the pause.
    EXPECT_GE(t.elapsed(), 1800);
    EXPECT_LT(t.elapsed(), 3500);
}

TEST_F(PaintingTest, RequestAfterThePassLeftItsLoopStillPaints)
{
    TfrmManderu* w = ComputedWindow(200, 2);
    ASSERT_TRUE(WaitIdle(w));
    // A pass whose thread has ended but whose done handler has not run yet
    // when a restart reaches it.
    auto* finished = new TPaintThread(true, w);
    // Makes the thread the window's current one, so the next request finds a pass in place.
    TManderuTestAccess::AdoptPaintThread(w, finished);
    w->PaintBox1Paint();  // only marks the restart on the finished thread
    // No second thread is started: the request now depends on the done handler to carry it out.
    EXPECT_EQ(w->PaintThread(), finished);
    w->PaintBox1->Image().fill(kSentinel);
    // Called by hand in place of the thread's own notice. It has to see the restart mark and begin
    // a new pass, or the request would be lost.
    w->PaintThreadDone(finished);
    ASSERT_NE(w->PaintThread(), nullptr);
    EXPECT_NE(w->PaintThread(), finished);
    // The limit is below two seconds, so the new pass must start without the pause.
    ASSERT_TRUE(WaitUntil([w] { return PaintedRows(w) == 200; }, 1500));
}

TEST_F(PaintingTest, CloseDuringThePauseEndsPromptly)
{
    TfrmManderu* w = ComputedWindow(200, 2);
    ASSERT_TRUE(WaitIdle(w));
    // Turns null when the window is deleted, so its end can be seen without touching w.
    QPointer<TfrmManderu> alive(w);
    w->PaintBox1Paint();
    w->PaintBox1Paint();
    QTest::qWait(400);
    ASSERT_NE(w->PaintThread(), nullptr);
    QElapsedTimer t;
    t.start();
    // The close is refused while a pass runs, but it is remembered and the window goes by itself
    // once the pass has ended.
    EXPECT_FALSE(w->Close());
    ASSERT_TRUE(WaitUntil([&] { return alive.isNull(); }, 3000));
    // About 1600 ms of the pause are left after the 400 waited above, so the close has to cut the
    // pause short to pass.
    EXPECT_LT(t.elapsed(), 400);
}

// The image resized to nothing while a pass runs (the size setters do not
// wait for painting): the pass ends instead of asking for rows forever.
TEST_F(PaintingTest, APassWhoseImageWasResizedToNothingEnds)
{
    TfrmManderu* w = ComputedWindow(60, 1);
    ASSERT_TRUE(WaitIdle(w));
    w->PaintBox1Paint();
    w->PaintBox1Paint();  // held in its two-second pause
    // Makes sure a pass really is running; otherwise the wait below would succeed without testing
    // anything.
    ASSERT_TRUE(w->Life().Painting());
    w->SetCalcWidth(0);
    EXPECT_TRUE(WaitUntil([w] { return !w->Life().Painting(); }, 5000));
    // With no pass left to wait for, the close is accepted at once.
    EXPECT_TRUE(w->Close());
}

TEST_F(PaintingTest, RecolouringACalculatingWindowRepaints)
{
    // 360,000 points on a single thread keep the calculation going while the colour is changed and
    // a paint is requested.
    TfrmManderu* w = NewMandelWindow(600, 1);
    w->StartCalc();
    TColorChannel blue = kDefaultBlue;
    blue.Shape = 2;
    w->SetBlue(blue);
    w->PaintBox1Paint();
    ASSERT_TRUE(WaitIdle(w));
    // Wipes whatever was painted during the calculation, so the rows counted below come from the
    // last request and must carry the new blue.
    w->PaintBox1->Image().fill(kSentinel);
    w->PaintBox1Paint();
    ASSERT_TRUE(WaitUntil([w] { return PaintedRows(w) == 600; }, 5000));
    EXPECT_TRUE(ImageShowsValues(w, w->PaintBox1->Image()));
}

TEST_F(PaintingTest, SavedFileHoldsEveryPixelColourTopRowFirst)
{
    TfrmManderu* w = ComputedWindow(200, 2);
    // SaveImage writes a bitmap under either name; the .ico suffix does not change the content.
    for (const char* name : {"out.bmp", "out.ico"}) {
        w->SaveImage(QString::fromLatin1(name));
        QFile f(QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        TBmpInfo info;
        ASSERT_EQ(ParseBmp(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), info),
                  TBmpStatus::Ok);
        EXPECT_EQ(info.BitCount, 24);
        EXPECT_EQ(info.Width, 200);
        EXPECT_EQ(info.Height, 200);
        // The rows are stored bottom row first, and LoadBitmap has to turn them so that row 0 is
        // the top again.
        EXPECT_FALSE(info.TopDown);
        const QImage img = LoadBitmap(QString::fromLatin1(name));
        EXPECT_TRUE(ImageShowsValues(w, img)) << name;
        // Qt's own reader agrees on the orientation.
        EXPECT_EQ(QImage(QString::fromLatin1(name), "BMP").pixel(3, 7), img.pixel(3, 7));
    }
}

// A close refused while the image paints completes once the paint ends;
// when that happens while the save dialog is open, the dialog's answer
// saves nothing and touches no window.
TEST_F(PaintingTest, AWindowThatClosesItselfWhileItsSaveDialogIsOpenSavesNothing)
{
    TfrmManderu* w = ComputedWindow(200, 2);
    ASSERT_TRUE(WaitIdle(w));
    QPointer<TfrmManderu> alive(w);
    w->PaintBox1Paint();
    w->PaintBox1Paint();
    ASSERT_NE(w->PaintThread(), nullptr);
    EXPECT_FALSE(w->Close());
    WhenDialogShows(QStringLiteral("SavePictureDialog1"), [&alive](QWidget* d) {
        // Waiting here runs events inside the open dialog, so the window is deleted while the
        // click on its own save button has not yet returned.
        EXPECT_TRUE(WaitUntil([&alive] { return alive.isNull(); }, 5000));
        Child<QLineEdit>(d, QStringLiteral("fileNameEdit"))->setText(QStringLiteral("late.bmp"));
        static_cast<QDialog*>(d)->accept();
    });
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    // From here on w may point to a deleted window; only the QPointer is asked.
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(QFile::exists(QStringLiteral("late.bmp")));
    EXPECT_TRUE(errors.isEmpty());
}

// Only the types that are really written: the bitmap first, as offered
// with the base name, then PNG.
TEST_F(PaintingTest, SaveDialogOffersTheBaseNameAndTheTypesItWrites)
{
    TfrmManderu* w = ComputedWindow(100, 2);
    QString offered;
    QStringList filters;
    WhenDialogShows(QStringLiteral("SavePictureDialog1"), [&](QWidget* d) {
        auto* dialog = static_cast<QFileDialog*>(d);
        offered = dialog->selectedFiles().value(0);
        filters = dialog->nameFilters();
        // Accepted without typing, so the file is written under the offered name.
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    EXPECT_TRUE(offered.endsWith(QStringLiteral("/frmManderu.bmp"))) << offered.toStdString();
    EXPECT_EQ(filters, (QStringList{QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)"), QStringLiteral("PNG (*.png)")}));
    EXPECT_TRUE(ImageShowsValues(w, LoadBitmap(QStringLiteral("frmManderu.bmp"))));
    EXPECT_TRUE(w->Saved());
}

// A typed suffix of an offered type decides the format; otherwise the
// selected type, whose suffix is added. Every file is what its name says.
TEST_F(PaintingTest, TheTypedSuffixOrTheSelectedTypeDecidesTheFormat)
{
    TfrmManderu* w = ComputedWindow(100, 2);
    // filter is the index of the selected type, 0 for the bitmap and 1 for PNG; written is the
    // name the file must have on disk.
    struct Case {
        int filter;
        const char* typed;
        const char* written;
        bool png;
    };
    // "b.bmp" stays a bitmap although PNG is selected. "f.ico" has no offered suffix, so the
    // selected type adds its own and gives "f.ico.bmp". "G.PNG" shows that case does not matter
    // and that the typed name is kept as it is.
    const Case cases[] = {{1, "a.png", "a.png", true}, {1, "b.bmp", "b.bmp", false}, {0, "c.png", "c.png", true},
                          {0, "d", "d.bmp", false},    {1, "e", "e.png", true},      {0, "f.ico", "f.ico.bmp", false},
                          {0, "G.PNG", "G.PNG", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        WhenDialogShows(QStringLiteral("SavePictureDialog1"), [&c](QWidget* d) {
            auto* dialog = static_cast<QFileDialog*>(d);
            dialog->selectNameFilter(dialog->nameFilters().at(c.filter));
            Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(QString::fromLatin1(c.typed));
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
        QFile file(QString::fromLatin1(c.written));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Four bytes are enough: a PNG file starts with 0x89 and the letters PNG, a bitmap with
        // BM.
        const QByteArray head = file.read(4);
        EXPECT_EQ(head == QByteArray("\x89PNG", 4), c.png);
        EXPECT_EQ(head.startsWith("BM"), !c.png);
        const QImage saved =
            c.png ? QImage(QString::fromLatin1(c.written), "PNG") : LoadBitmap(QString::fromLatin1(c.written));
        EXPECT_TRUE(ImageShowsValues(w, saved));
    }
    // One file per case and no strays, such as a second copy with another suffix. This counts on
    // the test starting in an empty directory.
    EXPECT_EQ(QDir().entryList(QDir::Files).size(), int(std::size(cases)));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PaintingTest, UnwritableFileIsReportedAndNothingIsLeft)
{
    TfrmManderu* w = ComputedWindow(100, 2);
    QDir().mkdir(QStringLiteral("ro"));
    QFile::setPermissions(QStringLiteral("ro"), QFile::ReadOwner | QFile::ExeOwner);
    // Root can write despite the permissions, so a probe finds out whether the directory really
    // refuses. If it does not, a path in a directory that does not exist is used, which fails for
    // any user.
    const bool root = QFile(QStringLiteral("ro/probe")).open(QIODevice::WriteOnly);
    const QString target = root ? QStringLiteral("missing-dir/x.bmp") : QStringLiteral("ro/x.bmp");
    try {
        w->SaveImage(target);
        ADD_FAILURE() << "the save succeeded";
    } catch (const EFractalError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("ファイル '%1' を保存できませんでした").arg(target)));
    }
    EXPECT_FALSE(QFile::exists(target));
    // The button stays usable, so the user can try again with another name.
    EXPECT_TRUE(w->btnSave->isEnabled());
}

TEST_F(PaintingTest, PaletteTableEqualsValueToColorForEveryValue)
{
    auto* w = new TfrmManderu(nullptr);
    auto check = [w](const char* what) {
        // Fetched anew at each check, after the channels have changed: a table kept from the check
        // before would show up as differences.
        const uint32_t* table = w->Palette();
        int differ = 0;
        // Runs through every 16-bit value. Only the low 24 bits, the colour itself, are compared.
        for (uint32_t v = 0; v < 65536; ++v)
            if ((table[v] & 0xFFFFFFu) != ToRgb(w->ValueToColor(v))) ++differ;
        EXPECT_EQ(differ, 0) << what;
    };
    check("default channels");
    w->SetRed({0x0000FF, 5, true, 0, 80, 7});
    check("edited red");
    w->SetGreen({0x00FF00, 1, false, 150, -20, -3});
    w->SetBlue({0xFF0000, 6, true, 30, 30, 0});
    check("edited green and blue");
}
