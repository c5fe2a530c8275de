// Views that come back: a PNG saved from a window carries its view, and
// Ctrl+O or a drop onto the frame makes the same window again, pixel for
// pixel; damaged or foreign files are refused with a message.
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <cstring>

#include "app/Main.h"
#include "base/ImageFile.h"
#include "base/Memory.h"
#include "fractal/Julia.h"
#include "fractal/Manderu2.h"
#include "fractal/WindowView.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"

using ViewTest = AppTest;

namespace {
// Relies on ChildForms listing the newest window first. Gives null when there is no window or the
// first is of another class, so callers test the result.
TfrmManderu* Newest() { return dynamic_cast<TfrmManderu*>(ChildForms().value(0)); }

// An 80-bit long double has 10 bytes of value; the rest of its storage is padding with no defined
// content and must stay out of the comparison. Unlike ==, this tells -0 from +0.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Draws at the computed size rather than the widget's size, so the result can be compared with a
// saved image pixel for pixel.
QImage Rendered(const TfrmManderu* w)
{
    QImage image(w->FCalcWidth, w->FCalcHeight, QImage::Format_RGB32);
    w->RenderTo(image, 0, 0);
    return image;
}

// Everything the reopened window must share with the one saved.
void ExpectSameWindow(const TfrmManderu* a, const TfrmManderu* b)
{
    // The class name tells TfrmJulia from TfrmJulia2, which a cast to the common base would not.
    EXPECT_STREQ(a->metaObject()->className(), b->metaObject()->className());
    EXPECT_EQ(a->FCalcWidth, b->FCalcWidth);
    EXPECT_EQ(a->FCalcHeight, b->FCalcHeight);
    EXPECT_EQ(a->FThreadCount, b->FThreadCount);
    const TView va = a->View(), vb = b->View();
    for (auto [x, y] : {std::pair{va.BottomLeft, vb.BottomLeft}, std::pair{va.BottomRight, vb.BottomRight},
                        std::pair{va.TopLeft, vb.TopLeft}}) {
        EXPECT_TRUE(SameBits(x.Re, y.Re) && SameBits(x.Im, y.Im));
    }
    auto* ja = qobject_cast<const TfrmJulia*>(a);
    auto* jb = qobject_cast<const TfrmJulia*>(b);
    // Both must be Julia windows or neither. This has to stop the function, because the block
    // below reads jb whenever ja is set.
    ASSERT_EQ(ja == nullptr, jb == nullptr);
    if (ja) {
        EXPECT_TRUE(SameBits(ja->FJuliaC.Re, jb->FJuliaC.Re) && SameBits(ja->FJuliaC.Im, jb->FJuliaC.Im));
    }
    EXPECT_EQ(a->FRed, b->FRed);
    EXPECT_EQ(a->FGreen, b->FGreen);
    EXPECT_EQ(a->FBlue, b->FBlue);
    EXPECT_EQ(a->FMaxIter, b->FMaxIter);
    EXPECT_EQ(WindowValues(a), WindowValues(b));
}

// Plays a whole drop on the main frame: the enter event has to be accepted before the drop is
// sent. Opening may finish after this returns, so callers wait for the windows or the errors they
// expect.
void DropFiles(const QStringList& files)
{
    // Both events keep a pointer to this object, so it has to outlive them.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& f : files) urls << QUrl::fromLocalFile(f);
    mime.setUrls(urls);
    const QPoint at(300, 300);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frmMain, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frmMain, &drop);
    EXPECT_TRUE(drop.isAccepted());
    QApplication::processEvents();
}
}  // namespace

// A turned zoom, a z^3 Julia window made by migration and recoloured
// channels: saved as PNG, opened again through Ctrl+O, computed again, the
// same window and the same pixels as the PNG.
TEST_F(ViewTest, SavedPngsOpenAsTheSameWindowPixelForPixel)
{
    TfrmManderu* base = Computed(new TfrmManderu(nullptr), 120, 2);
    Drag(base, QPoint(50, 70), QPoint(80, 45));
    QTest::mouseClick(base->btnKakudai, Qt::LeftButton);
    TfrmManderu* turned = Newest();
    ASSERT_TRUE(WaitIdle(turned));
    // Makes sure the zoom really is turned: with level bottom corners the case would say nothing
    // about keeping the angle.
    ASSERT_NE(turned->FBottomRight.Im, turned->FBottomLeft.Im);

    TfrmManderu* cubic = Computed(new TfrmManderu2(nullptr), 90, 3);
    Drag(cubic, QPoint(40, 30), QPoint(44, 31));
    QTest::mouseClick(cubic->btnMig, Qt::LeftButton);
    auto* julia = qobject_cast<TfrmJulia2*>(Newest());
    ASSERT_NE(julia, nullptr);
    ASSERT_TRUE(WaitIdle(julia));

    TfrmManderu* coloured = Computed(new TfrmManderu(nullptr), 64, 1);
    // The three channels get different numbers in each field, so channels swapped on the way
    // through the file would be noticed.
    coloured->SetRed(TColorChannel{0x0000FF, 5, true, -20, 140, 17});
    coloured->SetGreen(TColorChannel{0x00FF00, 6, false, 10, 90, 2});
    coloured->SetBlue(TColorChannel{0xFF0000, 1, true, 0, 100, 31});

    // The cast gives the list one element type; without it the braces hold two pointer types and
    // the loop does not compile.
    for (TfrmManderu* original : {turned, static_cast<TfrmManderu*>(julia), coloured}) {
        SCOPED_TRACE(original->FBaseName.toStdString());
        const QString file = dir->filePath(original->FBaseName + QStringLiteral(".png"));
        original->SaveImage(file, true);
        // Has to be set up before the key press below, which returns only once the dialog has been
        // dealt with.
        WhenDialogShows(QStringLiteral("OpenViewDialog"), [file](QWidget* d) {
            auto* dialog = static_cast<QFileDialog*>(d);
            EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("PNG 画像 (*.png)")});
            Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(file);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        // Taken before the key press so that the new window can be found as the one not in this
        // list, whatever its position.
        const QList<QWidget*> before = ChildForms();
        QApplication::setActiveWindow(frmMain);
        QTest::keyClick(frmMain, Qt::Key_O, Qt::ControlModifier);
        TfrmManderu* again = nullptr;
        for (QWidget* f : ChildForms())
            if (!before.contains(f)) again = dynamic_cast<TfrmManderu*>(f);
        ASSERT_NE(again, nullptr) << errors.join(' ').toStdString();
        ASSERT_TRUE(WaitIdle(again));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
        ExpectSameWindow(original, again);
        // The reopened window shares everything but its name, which has to be its own because the
        // original is still open.
        EXPECT_NE(again->FBaseName, original->FBaseName);
        const QImage saved(file);
        // QImage's == also compares formats, and a PNG may load in another one, so both sides are
        // brought to RGB32.
        EXPECT_EQ(Rendered(again), saved.convertToFormat(QImage::Format_RGB32));
    }
}

// Several PNGs dropped onto the frame open one window each; a file that
// cannot be opened says why, and the others still open.
TEST_F(ViewTest, DroppedPngsOpenEachAndABadOneSaysWhy)
{
    TfrmManderu* a = Computed(new TfrmManderu(nullptr), 40, 1);
    TfrmManderu* b = Computed(new TfrmJulia(nullptr), 50, 2);
    a->SaveImage(dir->filePath(QStringLiteral("a.png")), true);
    b->SaveImage(dir->filePath(QStringLiteral("b.png")), true);
    // A valid PNG without view text, so it is refused for the missing view and not for its format.
    SavePng(AllocateImage(10, 10), dir->filePath(QStringLiteral("plain.png")));
    const int before = int(ChildForms().size());
    // The bad file stands between the good ones, so b.png opens only if the failure does not end
    // the loop.
    DropFiles({dir->filePath(QStringLiteral("a.png")), dir->filePath(QStringLiteral("plain.png")),
               dir->filePath(QStringLiteral("b.png"))});
    // Three files dropped, one refused: two new windows.
    ASSERT_TRUE(WaitUntil([&] { return int(ChildForms().size()) == before + 2; }, 5000));
    // A single failure is reported as its own message, without the heading that counts the files.
    EXPECT_EQ(errors, QStringList{QStringLiteral("'%1' からビューを開けません: この PNG にはビューの情報がありません")
                                      .arg(dir->filePath(QStringLiteral("plain.png")))});

    // The errors of one drop come together, in one box that names each file.
    errors.clear();
    const QString broken = dir->filePath(QStringLiteral("broken.png"));
    QFile junk(broken);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    const QString missing = dir->filePath(QStringLiteral("missing.png"));
    // Three different reasons in one drop: not a PNG, no view inside, no such file. The message
    // below lists them in the order dropped.
    DropFiles({broken, dir->filePath(QStringLiteral("plain.png")), missing});
    ASSERT_TRUE(WaitUntil([&] { return !errors.isEmpty(); }, 5000));
    // Leaves time for a second box to appear; without the pause, one box per file could pass the
    // count below.
    QTest::qWait(50);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(
        errors[0],
        QStringLiteral("3 個のファイルを開けませんでした:\n\n'%1' からビューを開けません: PNG 形式ではありません\n"
                       "'%2' からビューを開けません: この PNG にはビューの情報がありません\n"
                       "'%3' からビューを開けません: ファイルがありません")
            .arg(broken, dir->filePath(QStringLiteral("plain.png")), missing));
    // The second drop opened nothing, so the two newest windows are still those of a.png and
    // b.png. They are told apart by class, not by order.
    for (QWidget* f : ChildForms().mid(0, 2)) {
        auto* w = dynamic_cast<TfrmManderu*>(f);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(WaitIdle(w));
        ExpectSameWindow(qobject_cast<TfrmJulia*>(w) ? b : a, w);
    }
}

// Files that carry no usable view: a message that says what is wrong, no
// window, nothing else changed.
TEST_F(ViewTest, FilesWithoutAUsableViewAreRefused)
{
    TfrmManderu* w = Computed(new TfrmManderu(nullptr), 40, 1);
    const QString good = dir->filePath(QStringLiteral("good.png"));
    w->SaveImage(good, true);
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // Writes the bytes as they are and returns the path, so a case can build its file in place.
    auto write = [this](const char* name, const QByteArray& data) {
        QFile out(dir->filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
        return out.fileName();
    };
    // Makes a sound PNG of the window's pixels with the given text stored as its view, so that the
    // text alone decides the outcome.
    auto withView = [this, w](const char* name, const std::string& text) {
        const QString file = dir->filePath(QString::fromLatin1(name));
        SavePng(Rendered(w), file, {{QString::fromLatin1(kSavedViewKey), QString::fromStdString(text)}});
        return file;
    };
    // Valid except for its size, which is refused only when the memory budget is too small for it;
    // used at the end of the test.
    TSavedView big = SavedViewOf(w);
    big.Width = big.Height = 4000;
    // Well-formed text with one value out of range: 1000 threads where 1 to 64 are allowed.
    TSavedView bad = SavedViewOf(w);
    bad.Threads = 1000;
    struct Case {
        QString file;
        QString message;
    };
    // Starts with the quote that closes the file name: each message is a quote, the path, this
    // text and the reason.
    const QString cantOpen = QStringLiteral("' からビューを開けません: ");
    const QString& cantRead = cantOpen;
    const QString bmp = dir->filePath(QStringLiteral("image.bmp"));
    SaveBitmap(Rendered(w), bmp);
    // The cut file ends 10 bytes from the start of the zTXt type name: the 4 letters and 6 bytes
    // of data. The first 20 bytes of a PNG are the 8-byte signature, the length and type of IHDR,
    // and 4 of its 13 data bytes, so that file stops inside its first chunk. The garbage text
    // breaks off in the middle of its kind line.
    const Case cases[] = {
        {bmp, QStringLiteral("'") + bmp + cantRead + QStringLiteral("PNG 形式ではありません")},
        {write("cut.png", bytes.left(bytes.indexOf("zTXt") + 10)),
         QStringLiteral("'") + dir->filePath(QStringLiteral("cut.png")) + cantRead +
             QStringLiteral("ファイルが途中で切れています")},
        {write("header.png", bytes.left(20)), QStringLiteral("'") + dir->filePath(QStringLiteral("header.png")) +
                                                  cantRead + QStringLiteral("ファイルが途中で切れています")},
        {dir->filePath(QStringLiteral("missing.png")), QStringLiteral("'") +
                                                           dir->filePath(QStringLiteral("missing.png")) + cantRead +
                                                           QStringLiteral("ファイルがありません")},
        {withView("threads.png", WriteSavedView(bad)),
         QStringLiteral("'") + dir->filePath(QStringLiteral("threads.png")) + cantOpen +
             QStringLiteral("'threads' の値 1000 は 1 から 64 の範囲にありません")},
        {withView("garbage.png", "Spirelle view 1\nkind"), QStringLiteral("'") +
                                                               dir->filePath(QStringLiteral("garbage.png")) + cantOpen +
                                                               QStringLiteral("'kind' の行が改行で終わっていません")},
    };
    const int before = int(ChildForms().size());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file.toStdString());
        errors.clear();
        frmMain->OpenViewFiles({k.file});
        // Comparing the whole list also checks that each file gives exactly one message.
        EXPECT_EQ(errors, QStringList{k.message});
        EXPECT_EQ(int(ChildForms().size()), before);
    }
    // A view whose buffers would not fit beside the others.
    struct Restore {
        // Runs however the test ends, so the small budget does not carry over to later tests in
        // the same process.
        ~Restore() { SetImageMemoryBudget(0); }
    } restore;
    // One byte short of what the view needs: 4000 * 4000 pixels at 8 bytes are 128,000,000 bytes,
    // and 127,999,999 are left beside what is already in use. A check that is off by one would let
    // the window open.
    SetImageMemoryBudget(MemoryInUse() + 4000ull * 4000 * 8 - 1);
    errors.clear();
    frmMain->OpenViewFiles({withView("big.png", WriteSavedView(big))});
    EXPECT_EQ(errors, QStringList{QStringLiteral("メモリが足りません。4000 × 4000 の画像を確保できません")});
    EXPECT_EQ(int(ChildForms().size()), before);
}

// A PNG that says it is 16 000 × 16 000 pixels and carries no view is
// refused at once: opening a view reads its text and never decodes the image.
TEST_F(ViewTest, AHugePngIsRefusedWithoutDecodingIt)
{
    const QString file = QStringLiteral(SPIRELLE_PNG_CORPUS "/large.png");
    // size() takes the dimensions from the header, so this confirms the premise without decoding
    // the picture.
    ASSERT_EQ(QImageReader(file).size(), QSize(16000, 16000));
    QElapsedTimer clock;
    clock.start();
    frmMain->OpenViewFiles({file});
    // Decoded at 4 bytes a pixel the image would fill 1,024,000,000 bytes; the limit in
    // milliseconds is there to catch an attempt to do that.
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_EQ(
        errors,
        QStringList{QStringLiteral("'%1' からビューを開けません: この PNG にはビューの情報がありません").arg(file)});
}
