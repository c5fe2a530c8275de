// The real program under a real X server: the same start-up as main(), the
// xcb platform and the event loop, driven from outside through object names
// with mouse and key events. Run by CTest under xvfb-run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include "app/Main.h"
#include "app/Startup.h"
#include "base/ImageFile.h"
#include "core/SequenceMath.h"
#include "fractal/Julia.h"
#include "playback/LoadSequence.h"
#include "sequence/SequenceProgress.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

namespace {
QStringList g_errors;

void Retype(QWidget* d, const char* name, const QString& text)
{
    auto* e = Child<QLineEdit>(d, QString::fromLatin1(name));
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);  // typing over the selection replaces it
}

void Press(QWidget* parent, const char* name)
{
    QTest::mouseClick(Child<QWidget>(parent, QString::fromLatin1(name)), Qt::LeftButton);
}

// A button of the frame's toolbar: a sequence window has one of the same name.
void PressTool(const char* name) { Press(Child<QToolBar>(frmMain, QStringLiteral("ToolBar1")), name); }

// `answer` handles the dialog `name` that `open` shows; the tour fails when
// it does not show, rather than skipping the checks inside `answer`.
void Through(const QString& name, std::function<void(QWidget*)> answer, const std::function<void()>& open)
{
    auto shown = std::make_shared<bool>(false);
    WhenDialogShows(name, [shown, answer](QWidget* d) {
        *shown = true;
        answer(d);
    });
    open();
    EXPECT_TRUE(WaitUntil([shown] { return *shown; }, 10000)) << name.toStdString() << " did not show";
}

// A new image of the given width and threads through the new image dialog.
void NewImage(const char* width, const char* threads)
{
    Through(
        QStringLiteral("frmCalcSpec"),
        [width, threads](QWidget* d) {
            Retype(d, "edtWidth", QString::fromLatin1(width));
            Retype(d, "edtThread", QString::fromLatin1(threads));
            Press(d, "BitBtn1");
        },
        [] { PressTool("btnNew"); });
}

// Answers a file dialog with a name in the current directory.
void AnswerFileDialog(const QString& fileName)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, fileName] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(QDir::current().filePath(fileName));
        static_cast<QDialog*>(dialog)->accept();
    });
    timer->start();
}

TfrmManderu* Newest() { return dynamic_cast<TfrmManderu*>(ChildForms().value(0)); }

void ExpectImageOf(const QImage& img, int left, int top, TfrmManderu* like, Kind kind, const TView& view, int w,
                   TComplex c = {0, 0})
{
    const auto values = ReferenceValues(kind, view, w, w, c);
    const TChannels ch{like->FRed, like->FGreen, like->FBlue};
    int differ = 0;
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
            if (Rgb(img, left + x, top + y) != ToRgb(ValueToColorOf(ch, values[size_t(y) * w + x]))) ++differ;
    EXPECT_EQ(differ, 0);
}

void Tour()
{
    constexpr int W = 120;
    // Captions are drawn with a Japanese font, not with boxes.
    const QFontInfo info(frmMain->btnNew->font());
    EXPECT_TRUE(info.family().contains(QStringLiteral("IPA")) || info.family().contains(QStringLiteral("Noto")))
        << info.family().toStdString();
    const QFontMetrics metrics(frmMain->btnNew->font());
    for (QChar ch : QStringLiteral("新規連続拡大再生ｾｰﾌﾞ配色")) EXPECT_TRUE(metrics.inFont(ch)) << int(ch.unicode());

    // New image.
    Through(
        QStringLiteral("frmCalcSpec"),
        [](QWidget* d) {
            Retype(d, "edtWidth", QString::number(W));
            Retype(d, "edtThread", QStringLiteral("2"));
            QTest::keyClick(Child<QWidget>(d, QStringLiteral("edtThread")), Qt::Key_Return);  // Enter is OK
        },
        [&] { PressTool("btnNew"); });
    TfrmManderu* m = Newest();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(WaitIdle(m));
    const TView mandel{MakeComplex(-2.2L, -1.35L), MakeComplex(0.5L, -1.35L), MakeComplex(-2.2L, 1.35L)};
    EXPECT_EQ(WindowValues(m), ReferenceValues(Kind::Mandel2, mandel, W, W));

    // A turned square, zoomed.
    Drag(m, QPoint(50, 45), QPoint(62, 36));
    EXPECT_NE(m->FSelAngle, 0.0L);
    Press(m, "btnKakudai");
    TfrmManderu* z = Newest();
    ASSERT_NE(z, m);
    ASSERT_TRUE(WaitIdle(z));
    EXPECT_EQ(WindowValues(z), ReferenceValues(Kind::Mandel2, z->View(), W, W));

    // Migrate from the zoomed window, then recolour the Julia window.
    Drag(z, QPoint(60, 60), QPoint(64, 60));
    Press(z, "btnMig");
    auto* j = dynamic_cast<TfrmJulia*>(Newest());
    ASSERT_NE(j, nullptr);
    Through(
        QStringLiteral("frmColorDialog"),
        [](QWidget* cd) {
            Through(
                QStringLiteral("frmUniColorDialog"),
                [](QWidget* ud) {
                    Press(ud, "rbRight5");
                    Retype(ud, "edtFreq", QStringLiteral("7"));
                    Press(ud, "BitBtn1");
                },
                [&] { Press(cd, "btnRed"); });
            Press(cd, "BitBtn1");
        },
        [&] { Press(j, "btnColoring"); });  // while it still calculates
    ASSERT_TRUE(WaitIdle(j));
    EXPECT_EQ(j->FRed.Shape, 5);
    AnswerFileDialog(QStringLiteral("julia.bmp"));
    Press(j, "btnSave");
    ExpectImageOf(LoadBitmap(QStringLiteral("julia.bmp")), 0, 0, j, Kind::Julia2, j->View(), W, j->FJuliaC);

    // A ten-frame sequence of the turned square in the first window.
    Through(
        QStringLiteral("frmPicCntDialog"),
        [](QWidget* d) {
            Retype(d, "edtPicCnt", QStringLiteral("10"));
            Press(d, "BitBtn1");
        },
        [&] { Press(m, "btnSequence"); });
    TfrmSequenceProgress* seq = nullptr;
    for (QWidget* f : ChildForms())
        if ((seq = dynamic_cast<TfrmSequenceProgress*>(f))) break;
    ASSERT_NE(seq, nullptr);
    ASSERT_TRUE(WaitUntil([seq] { return seq->btnSave->isEnabled(); }));
    AnswerFileDialog(QStringLiteral("sheet.bmp"));
    Press(seq, "btnSave");
    const QImage sheet = LoadBitmap(QStringLiteral("sheet.bmp"));
    ASSERT_EQ(sheet.size(), QSize(3 * W, 4 * W));
    const TSelection sel = m->Selection();
    for (int k = 0; k < 10; ++k) {
        const TFrameSquare f = FrameSquare(W, W, sel.X, sel.Y, sel.Size, sel.Angle, 10, k);
        const TSelection fs{f.X, f.Y, f.Size, f.Angle};
        const TPointL bl = SelBottomLeft(fs), br = SelBottomRight(fs), tl = SelTopLeft(fs);
        const TView view{m->PixelToPlane(bl.X, bl.Y), m->PixelToPlane(br.X, br.Y), m->PixelToPlane(tl.X, tl.Y)};
        ExpectImageOf(sheet, (k % 3) * W, (k / 3) * W, m, Kind::Mandel2, view, W);
    }
    Press(seq, "btnAni");
    QTest::qWait(300);

    // Keep a picture of the frame with its windows.
    const QString shot = QStringLiteral(SPIRELLE_ARTIFACTS "/xvfb_tour.png");
    QDir().mkpath(QStringLiteral(SPIRELLE_ARTIFACTS));
    frmMain->screen()->grabWindow(0).save(shot);

    // Load the sheet in playback and play it.
    Through(
        QStringLiteral("frmLoadSequence"),
        [W](QWidget* d) {
            auto* width = Child<QLineEdit>(d, QStringLiteral("edtWidth"));
            width->setText(QString::number(W));
            Child<QLineEdit>(d, QStringLiteral("edtPicCnt"))->setText(QStringLiteral("10"));
            AnswerFileDialog(QStringLiteral("sheet.bmp"));
            Press(d, "btnLoad");
            EXPECT_EQ(frmLoadSequence->FColumns, 3);
            Press(d, "btnStartStop");
            QTest::qWait(450);
            EXPECT_GT(frmLoadSequence->FAniIndex, 0);
            Press(d, "btnStartStop");
            Press(d, "btnClose");
        },
        [&] { PressTool("btnAni"); });

    // Zoom from a maximised window: the new window opens maximised too, and
    // restored it has the normal size for its image.
    auto* sub = qobject_cast<QMdiSubWindow*>(z->parentWidget());
    const QSize normal = sub->size();
    sub->showMaximized();
    Drag(z, QPoint(60, 60), QPoint(66, 60));
    const QList<QWidget*> before = ChildForms();
    Press(z, "btnKakudai");
    TfrmManderu* zz = nullptr;
    for (QWidget* f : ChildForms())
        if (!before.contains(f)) zz = dynamic_cast<TfrmManderu*>(f);
    ASSERT_NE(zz, nullptr);
    auto* zzSub = qobject_cast<QMdiSubWindow*>(zz->parentWidget());
    const bool maximised = WaitUntil([zzSub] { return zzSub->isMaximized(); }, 3000);
    ASSERT_TRUE(maximised);
    ASSERT_TRUE(WaitIdle(zz));
    QTest::qWait(200);
    frmMain->screen()->grabWindow(0).save(QStringLiteral(SPIRELLE_ARTIFACTS "/xvfb_maximised.png"));
    zzSub->showNormal();
    EXPECT_EQ(zzSub->size(), normal);
    sub->showNormal();

    // A window larger than the frame opens as large as the area, with its
    // status bar in sight and its picture scrolling inside it; then open its
    // save dialog, in Japanese.
    frmMain->resize(454, 406);
    NewImage("700", "2");
    TfrmManderu* large = Newest();
    ASSERT_TRUE(WaitIdle(large));
    QTest::qWait(100);
    const QRect status(large->StatusBar1->mapTo(frmMain->MdiArea->viewport(), QPoint(0, 0)), large->StatusBar1->size());
    EXPECT_TRUE(frmMain->MdiArea->viewport()->rect().contains(status))
        << status.right() << "," << status.bottom() << " in " << frmMain->MdiArea->viewport()->width() << "x"
        << frmMain->MdiArea->viewport()->height();
    QScrollBar* v = large->ScrollBox1->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    v->setValue(v->maximum());
    QString fileNameLabel;
    Through(
        QStringLiteral("SavePictureDialog1"),
        [&fileNameLabel](QWidget* d) {
            QTest::qWait(200);
            fileNameLabel = Child<QLabel>(d, QStringLiteral("fileNameLabel"))->text();
            frmMain->screen()->grabWindow(0).save(QStringLiteral(SPIRELLE_ARTIFACTS "/xvfb_dialog.png"));
            static_cast<QDialog*>(d)->reject();
        },
        [&] { Press(large, "btnSave"); });
    EXPECT_EQ(fileNameLabel, QStringLiteral("ファイル名(&N):"));
    frmMain->resize(1000, 800);

    // Close everything while a new image still calculates.
    NewImage("1200", "1");
    QPointer<TfrmManderu> busy = Newest();
    ASSERT_TRUE(busy && busy->Calculating());
    EXPECT_FALSE(CloseFrame());  // asked about the unsaved images; the calculating window refuses
    ASSERT_TRUE(WaitUntil([busy] { return busy.isNull(); }, 20000));
    EXPECT_TRUE(CloseFrame());  // now everything agrees
}
}  // namespace

TEST(XvfbTour, RealProgramFromNewImageToClosing)
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    SetErrorSink([](const QString& text, const QString&) { g_errors << text; });
    SetQuestionSink([](const QString&, const QString&) { return 0; });
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The program's own start-up, then its event loop with the driver in it.
    CreateForms();
    frmMain->resize(1000, 800);
    frmMain->show();
    // The driver runs from the outermost loop, as the user's events do; the
    // program's own loop then ends the run.
    Tour();
    if (frmMain && frmMain->isVisible()) CloseFrame();
    QTimer::singleShot(0, qApp, &QApplication::quit);
    qApp->exec();
    EXPECT_TRUE(ChildForms().isEmpty());
    DestroyForms();
    EXPECT_TRUE(g_errors.isEmpty()) << g_errors.join(QStringLiteral("; ")).toStdString();
    QDir::setCurrent(old);
    SetErrorSink({});
    SetQuestionSink({});
}
