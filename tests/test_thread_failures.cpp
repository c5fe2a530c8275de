// Threads the system refuses to start: a calculation ends as a stopped one
// and says why, a paint request is dropped until the next one, a sequence
// goes on, and every window stays closable.
#include <QPointer>
#include <QPushButton>

#include "fractal/Manderu.h"
#include "image/FractalImage.h"
#include "sequence/SequenceProgress.h"
#include "tests/FailingThreads.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

using ThreadFailureTest = AppTest;

namespace {
const QString kCalcRefused =
    QStringLiteral("システムが新しいスレッドを開始できないため、計算を中止しました。計算済みの部分は残ります");
const QString kPaintRefused =
    QStringLiteral("システムが新しいスレッドを開始できないため、画像を描けませんでした。次の再描画でやり直します");

// Disarms the failures however a test ends.
struct Disarm {
    ~Disarm() { FailThreadStarts(0); }
};
}  // namespace

// The band whose thread is refused and every band after it stay 0; the
// bands started before it are stopped. The end comes from the event loop,
// never from inside StartCalc, and counts as a stopped calculation.
TEST_F(ThreadFailureTest, ACalculationWhoseThreadIsRefusedEndsAsAStoppedOne)
{
    Disarm disarm;
    struct Case {
        int threads;
        int startedFirst;  // threads that start before the refusal
    };
    const Case cases[] = {{1, 0}, {3, 0}, {3, 1}, {3, 2}, {8, 7}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.threads << " threads, " << k.startedFirst << " started");
        errors.clear();
        TfrmManderu* w = NewMandelWindow(300, k.threads);
        QPointer<TfrmManderu> alive(w);
        int calls = 0;
        bool inStart = false, calledInStart = false;
        w->SetOnCalcDone([&](TfrmManderu*) {
            ++calls;
            calledInStart = calledInStart || inStart;
        });
        const int refusedBefore = ThreadStartsRefused();
        FailThreadStarts(1, k.startedFirst);
        inStart = true;
        w->StartCalc();
        inStart = false;
        EXPECT_EQ(ThreadStartsRefused(), refusedBefore + 1);
        ASSERT_TRUE(WaitIdle(w, 10000));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(calledInStart);
        EXPECT_TRUE(w->btnSave->isEnabled());
        EXPECT_EQ(errors, QStringList{kCalcRefused});
        EXPECT_EQ(w->CalcThreads(), nullptr);
        // Whatever was computed is right; the refused band is untouched.
        const auto ref = ReferenceValues(Kind::Mandel2, w->View(), 300, 300);
        const auto got = WindowValues(w);
        for (size_t i = 0; i < ref.size(); ++i)
            if (got[i] != 0 && got[i] != ref[i]) {
                ADD_FAILURE() << "pixel " << i << " holds a wrong value";
                break;
            }
        const int rows = 300 / k.threads;
        const int refusedFirstRow = k.startedFirst * rows;
        for (int y = refusedFirstRow; y < 300; y += 7)
            for (int x = 0; x < 300; x += 7) ASSERT_EQ(w->GetValue(x, y), 0.0L) << x << "," << y;
        w->SetOnCalcDone(nullptr);
        EXPECT_TRUE(WaitUntil([&] { return alive.isNull() || w->Close(); }, 10000));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
    }
    EXPECT_TRUE(WaitUntil([] { return TManderuThread::LiveCount() == 0; }, 10000));
}

// A window closed while its refused calculation is still ending closes as
// soon as it has ended.
TEST_F(ThreadFailureTest, ACloseDuringTheRefusedEndGoesThrough)
{
    Disarm disarm;
    TfrmManderu* w = NewMandelWindow(100, 2);
    QPointer<TfrmManderu> alive(w);
    FailThreadStarts(1);
    w->StartCalc();
    EXPECT_FALSE(w->Close());
    EXPECT_TRUE(WaitUntil([&] { return alive.isNull(); }, 10000));
    EXPECT_EQ(errors, QStringList{kCalcRefused});
}

// A paint thread that cannot start leaves the window idle and its image as
// it was; the next request paints it.
TEST_F(ThreadFailureTest, ARefusedPaintThreadIsTriedAgainOnTheNextRequest)
{
    Disarm disarm;
    TfrmManderu* w = ComputedWindow(60, 2);
    QImage& image = w->PaintBox1->Image();
    image.fill(QColor(1, 2, 3));
    FailThreadStarts(1);
    w->PaintBox1Paint();
    EXPECT_FALSE(w->Life().Painting());
    EXPECT_EQ(w->PaintThread(), nullptr);
    EXPECT_EQ(errors, QStringList{kPaintRefused});
    EXPECT_EQ(Rgb(image, 30, 30), 0x010203u);

    w->PaintBox1Paint();
    EXPECT_TRUE(w->Life().Painting());
    ASSERT_TRUE(WaitIdle(w, 10000));
    for (int y = 0; y < 60; y += 5)
        for (int x = 0; x < 60; x += 5) ASSERT_EQ(Rgb(image, x, y), ToRgb(w->ValueToColor(w->GetValue(x, y))));
    EXPECT_TRUE(w->Close());
}

// A frame window whose thread is refused counts as a stopped frame: it is
// placed, closed, and the sequence completes.
TEST_F(ThreadFailureTest, ASequenceGoesOnPastAFrameWhoseThreadIsRefused)
{
    Disarm disarm;
    TfrmManderu* src = ComputedWindow(60, 2);
    Drag(src, QPoint(30, 30), QPoint(34, 32));
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("10"));
    FailThreadStarts(1);
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    TfrmSequenceProgress* seq = nullptr;
    for (QWidget* f : ChildForms())
        if (auto* s = dynamic_cast<TfrmSequenceProgress*>(f)) seq = s;
    ASSERT_NE(seq, nullptr);
    ASSERT_TRUE(WaitUntil([seq] { return seq->State() != TfrmSequenceProgress::TState::Generating; }));
    EXPECT_TRUE(seq->Complete());
    EXPECT_EQ(errors, QStringList{kCalcRefused});
    EXPECT_FALSE(src->FeedsSequence());
    // Frame 0 never computed: every value 0, painted black.
    EXPECT_EQ(Rgb(seq->Image1->Image(), 30, 30), 0u);
    ASSERT_TRUE(WaitUntil([] { return ChildForms().size() == 2; }, 10000));
}

namespace {
// A band thread whose memory runs out as soon as it starts.
class TOutOfMemoryThread : public TManderuThread {
public:
    TOutOfMemoryThread() : TManderuThread(true) {}

protected:
    void Execute() override { throw std::bad_alloc(); }
};
}  // namespace

// A thread that runs out of memory ends its calculation as a stopped one
// with a message; the program goes on.
TEST_F(ThreadFailureTest, AThreadWithoutMemoryEndsItsCalculationWithAMessage)
{
    TFractalImage image(TViewKind::Manderu);
    image.SetSize(40, 40);
    QStringList said;
    bool finished = false;
    QObject::connect(image.Calculation(), &TCalculation::startFailed, [&](const QString& m) { said << m; });
    QObject::connect(image.Calculation(), &TCalculation::finished, [&] { finished = true; });
    image.Start(3, [] { return new TOutOfMemoryThread(); });
    ASSERT_TRUE(WaitUntil([&] { return finished; }, 10000));
    EXPECT_EQ(said, QStringList{QStringLiteral("メモリが足りません。計算を中止しました。計算済みの部分は残ります")});
    EXPECT_FALSE(image.Running());
}
