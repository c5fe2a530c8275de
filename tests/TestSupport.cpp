/*
 * Drives the program's real windows from tests and works out the values they are compared with.
 * Each test gets its forms in a temporary current directory, with message boxes either recorded by
 * sinks or, on request, really shown and answered by a polling timer. Waits run the event loop, so
 * that windows can calculate, close and be deleted meanwhile. The reference values and the values
 * read from a window are stored in the same row order, so the two can be compared directly.
 */
#include "tests/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>

#include "app/Main.h"
#include "app/Startup.h"
#include "fractal/Manderu.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

void AppTest::SetUp()
{
    dir = std::make_unique<QTemporaryDir>();
    oldDir = QDir::currentPath();
    QDir::setCurrent(dir->path());
    // The sinks go in before CreateForms, so that a message raised while the forms are built is
    // recorded too.
    SetErrorSink([this](const QString& text, const QString&) { errors << text; });
    SetWarningSink(
        [this](const QString& text, const QString& caption) { warnings << caption + QStringLiteral("|") + text; });
    SetInformationSink(
        [this](const QString& text, const QString& caption) { notices << caption + QStringLiteral("|") + text; });
    SetQuestionSink([this](const QString& text, const QString& caption) {
        questions << caption + QStringLiteral("|") + text;
        return questionAnswer;
    });
    CreateForms();
    frmMain->resize(1400, 1000);
    frmMain->show();
}

void AppTest::TearDown()
{
    // Children close while the forms still exist, and `late` outlives both, so a real box raised
    // by the closing still gets its answer.
    CloseAllChildren();
    DestroyForms();
    QApplication::processEvents();
    if (late) {
        // Every box still to come is answered before the next test starts.
        EXPECT_TRUE(WaitUntil([] { return !MessageBoxesPending(); }, 60000));
        late.reset();
    }
    QDir::setCurrent(oldDir);
    SetErrorSink({});
    SetWarningSink({});
    SetInformationSink({});
    SetQuestionSink({});
}

TLateAnswers& AppTest::AnswerBoxesLate(std::function<int()> delayMs)
{
    // The returned reference holds until TearDown, or until another call replaces `late`.
    SetErrorSink({});
    SetWarningSink({});
    SetInformationSink({});
    SetQuestionSink({});
    late = std::make_unique<TLateAnswers>(std::move(delayMs));
    return *late;
}

TLateAnswers::TLateAnswers(std::function<int()> delayMs) : FDelay(std::move(delayMs))
{
    FClock.start();
    // A timer also fires inside a modal box's own event loop, so the box is answered while the
    // code that opened it is blocked.
    auto* timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, [this] { Tick(); });
    timer->start();
}

void TLateAnswers::Tick()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    // The delay counts from the first tick that sees the box: seen at 1000 ms with a delay of 200,
    // it is answered at the first tick from 1200 ms on.
    if (box != FBox) {
        FBox = box;
        FDue = FClock.elapsed() + FDelay();
        return;
    }
    if (FClock.elapsed() < FDue) return;
    Shown << box->windowTitle() + QStringLiteral("|") + box->text();
    // Forgotten before the click, so that the same box object shown again is timed and recorded as
    // a new one.
    FBox = nullptr;
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
        return;
    }
    for (QAbstractButton* button : box->buttons())
        if (Choice.contains(button->text())) {
            button->click();
            return;
        }
    ADD_FAILURE() << "no button of " << Choice.join(' ').toStdString() << " in " << box->text().toStdString();
    // Closes the box after recording the failure; left open, it would block the test.
    box->reject();
}

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    // A real event loop: it wakes as soon as a worker posts something, where
    // a sleep between polls would hold up every progress call for its length.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // An object given to deleteLater in an outer event loop is not deleted by a nested one, so
        // these deletes are sent by hand before pred looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (pred()) return true;
        // Checked after pred, so even a timeout of 0 tests the condition once.
        if (clock.elapsed() >= timeoutMs) return false;
        QEventLoop loop;
        // Ends the loop after about 5 ms even if nothing happens, so pred is looked at again.
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

bool CloseFrame()
{
    if (frmMain->close()) return true;
    // A refused close may only mean that the question is still open; once it is answered, the
    // frame's visibility tells the outcome.
    EXPECT_TRUE(WaitUntil([] { return !frmMain->QuitQuestionPending(); }, 60000));
    return !frmMain->isVisible();
}

void CloseAllChildren()
{
    // Closing is asked again each round, as a window may still be there after the first request.
    // 600 rounds of 50 ms allow at least 30 seconds; without an MDI host there is nothing to do.
    for (int round = 0; round < 600 && MdiHost() && !MdiHost()->subWindowList().isEmpty(); ++round) {
        for (QWidget* child : ChildForms()) {
            if (auto* f = dynamic_cast<TfrmManderu*>(child)) f->SetOnCalcDone(nullptr);
            if (auto* form = dynamic_cast<IChildForm*>(child)) form->ConfirmClose();
            CloseChildForm(child);
        }
        QTest::qWait(50);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void WhenDialogShows(const QString& objectName, std::function<void(QWidget*)> fn)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, objectName, fn] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == objectName && modal->isVisible()) {
            // Stopped before fn runs: fn may run an event loop itself, and another tick there
            // would call it a second time.
            timer->stop();
            timer->deleteLater();
            fn(modal);
        }
    });
    timer->start();
}

TComplex Pixel(const TView& v, int w, int h, int x, int y)
{
    const TComplex dx = CSub(v.BottomRight, v.BottomLeft);
    const TComplex dy = CSub(v.TopLeft, v.BottomLeft);
    // Rows count down from the top but the plane is measured up from BottomLeft: with h = 100, y =
    // 0 gives HY = 100, the top edge, and y = 99 gives HY = 1.
    const long double W = w, H = h, X = x, HY = h - y;
    return MakeComplex(((dx.Re * X) / W + (HY * dy.Re) / H) + v.BottomLeft.Re,
                       ((dx.Im * X) / W + (HY * dy.Im) / H) + v.BottomLeft.Im);
}

namespace {

TComplex Power(TComplex z, int n)
{
    // Needs n of at least 2: the square is the start, and each further power multiplies by z once
    // more.
    TComplex w = CMul(z, z);
    for (int k = 2; k < n; ++k) w = CMul(z, w);
    return w;
}
}  // namespace

std::vector<uint32_t> ReferenceValues(Kind kind, const TView& view, int w, int h, TComplex juliaC)
{
    const int maxIter = ComputeMaxIter(view, w, h);
    const bool julia = kind >= Kind::Julia2;
    // The kinds repeat the powers 2, 3, 4 in enum order, Julia after Mandel: Julia3 is 4, 4 % 3 =
    // 1, so power 3.
    const int power = 2 + (int(kind) % 3);
    std::vector<uint32_t> values(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TComplex p = Pixel(view, w, h, x, y);
            TComplex z = julia ? p : MakeComplex(0, 0);
            const TComplex c = julia ? juliaC : p;
            const int limit = julia ? 65535 : maxIter;
            int i = 0;
            bool escaped = false;
            // The limit itself is included, so a point that stays bounded takes limit + 1 steps.
            while (i <= limit && !escaped) {
                z = CAdd(Power(z, power), c);
                if (CNorm(z) > 4) escaped = true;
                else ++i;
            }
            // The value counts the steps before the escaping one: c = 1 with power 2 goes 1, 2, 5
            // and stores 2. A point that escapes on its first step stores 0, just like one that
            // never escapes.
            values[size_t(y) * w + x] = escaped ? uint32_t(i) : 0;
        }
    return values;
}

std::vector<uint32_t> WindowValues(const TfrmManderu* w)
{
    std::vector<uint32_t> values(size_t(w->FCalcWidth) * w->FCalcHeight);
    for (int y = 0; y < w->FCalcHeight; ++y)
        for (int x = 0; x < w->FCalcWidth; ++x) values[size_t(y) * w->FCalcWidth + x] = uint32_t(w->GetValue(x, y));
    return values;
}

TfrmManderu* NewMandelWindow(int w, int threads)
{
    auto* f = new TfrmManderu(nullptr);
    f->SetCalcWidth(w);
    f->SetCalcHeight(w);
    f->SetThreadCount(threads);
    f->SetImageSize(w, w);
    return f;
}

TfrmManderu* ComputedWindow(int w, int threads) { return Computed(new TfrmManderu(nullptr), w, threads); }

TfrmManderu* Computed(TfrmManderu* w, int size, int threads)
{
    w->SetCalcWidth(size);
    w->SetCalcHeight(size);
    w->SetThreadCount(threads);
    w->SetImageSize(size, size);
    w->StartCalc();
    EXPECT_TRUE(WaitIdle(w));
    return w;
}

void AnswerCount(const QString& dialog, const QString& count)
{
    // Only arms the answer and returns, so call it before the action that opens the dialog.
    WhenDialogShows(dialog, [count](QWidget* d) {
        Child<QLineEdit>(d, QStringLiteral("edtPicCnt"))->setText(count);
        QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
}

bool WaitIdle(TfrmManderu* w, int timeoutMs)
{
    // The window may be deleted while events run; the guarded pointer then turns null, which
    // counts as idle.
    QPointer<TfrmManderu> p(w);
    return WaitUntil([p] { return !p || !p->Busy(); }, timeoutMs);
}

void Drag(TfrmManderu* w, QPoint from, QPoint to)
{
    QTest::mousePress(w->PaintBox1, Qt::LeftButton, {}, from);
    QTest::mouseMove(w->PaintBox1, to);
    QTest::mouseRelease(w->PaintBox1, Qt::LeftButton, {}, to);
}
