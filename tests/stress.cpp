// A seeded random walk of user actions: windows of every kind opened, dragged,
// zoomed, migrated, recoloured while they calculate, closed while they
// calculate, paint or feed a sequence; sequences, batches and playback;
// frame closes during sequences, videos exported and cancelled or closed
// under, and threads the system refuses, with every box real and read late.
// STRESS_STEPS (default 250) and STRESS_SEED (default 1) set the walk.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <random>

#include "app/Main.h"
#include "color/ColorDialog.h"
#include "fractal/Julia.h"
#include "fractal/Manderu2.h"
#include "fractal/Manderu3.h"
#include "playback/LoadSequence.h"
#include "sequence/PicCntDialog.h"
#include "sequence/SequenceProgress.h"
#include "tests/FailingThreads.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"
#include "widgets/ProgressBox.h"
#include "widgets/UpDown.h"

using StressTest = AppTest;

namespace {
int EnvInt(const char* name, int fallback)
{
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : fallback;
}

class Walk {
public:
    explicit Walk(unsigned seed) : FRandom(seed) {}

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }

    std::vector<TfrmManderu*> Fractals()
    {
        std::vector<TfrmManderu*> all;
        for (QWidget* f : ChildForms())
            if (auto* w = dynamic_cast<TfrmManderu*>(f)) all.push_back(w);
        return all;
    }

    TfrmManderu* AnyFractal()
    {
        const auto all = Fractals();
        return all.empty() ? nullptr : all[size_t(Pick(int(all.size())))];
    }

    void Open()
    {
        TfrmManderu* w = nullptr;
        switch (Pick(6)) {
        case 0: w = new TfrmManderu(nullptr); break;
        case 1: w = new TfrmManderu2(nullptr); break;
        case 2: w = new TfrmManderu3(nullptr); break;
        case 3: w = new TfrmJulia(nullptr); break;
        case 4: w = new TfrmJulia2(nullptr); break;
        default: w = new TfrmJulia3(nullptr); break;
        }
        if (auto* j = dynamic_cast<TfrmJulia*>(w))
            j->SetJuliaC(MakeComplex((Pick(200) - 100) / 100.0L, (Pick(200) - 100) / 100.0L));
        const int size = 20 + Pick(60);
        w->SetCalcWidth(size);
        w->SetCalcHeight(size);
        w->SetThreadCount(1 + Pick(4));
        w->SetImageSize(size, size);
        w->StartCalc();
    }

    void OpenThroughDialog()
    {
        const int size = 20 + Pick(60);
        const int family = Pick(3);
        WhenDialogShows(QStringLiteral("frmCalcSpec"), [size, family](QWidget* d) {
            Child<QLineEdit>(d, QStringLiteral("edtWidth"))->setText(QString::number(size));
            const char* radios[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
            QTest::mouseClick(Child<QWidget>(d, QString::fromLatin1(radios[family])), Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
            // A refusal (no memory for the image) keeps the dialog open.
            if (d->isVisible()) QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn2")), Qt::LeftButton);
        });
        QTest::mouseClick(frmMain->btnNew, Qt::LeftButton);
    }

    void Drag()
    {
        TfrmManderu* w = AnyFractal();
        if (!w) return;
        const int s = std::max(1, w->FCalcWidth);
        const QPoint from(Pick(s), Pick(s)), to(Pick(s + 20) - 10, Pick(s + 20) - 10);
        ::Drag(w, from, to);
    }

    void Click(const char* button)
    {
        if (TfrmManderu* w = AnyFractal()) {
            auto* b = Child<QPushButton>(w, QString::fromLatin1(button));
            if (b->isEnabled() && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
        }
    }

    void Recolour()
    {
        TfrmManderu* w = AnyFractal();
        if (!w) return;
        const bool ok = Pick(2) == 0;
        const int shape = 1 + Pick(6);
        WhenDialogShows(QStringLiteral("frmColorDialog"), [ok, shape](QWidget* cd) {
            WhenDialogShows(QStringLiteral("frmUniColorDialog"), [shape](QWidget* ud) {
                QTest::mouseClick(Child<QWidget>(ud, QStringLiteral("rbRight%1").arg(shape)), Qt::LeftButton);
                Child<QLineEdit>(ud, QStringLiteral("edtFreq"))->setText(QString::number(shape * 3));
                QTest::mouseClick(Child<QPushButton>(ud, QStringLiteral("BitBtn1")), Qt::LeftButton);
            });
            QTest::mouseClick(Child<QPushButton>(cd, QStringLiteral("btnGreen")), Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(cd, ok ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn2")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(w->btnColoring, Qt::LeftButton);
    }

    void Sequence(bool batch)
    {
        const int count = 2 + Pick(8);
        WhenDialogShows(batch ? QStringLiteral("frmPicCntDialog2") : QStringLiteral("frmPicCntDialog"),
                        [count](QWidget* d) {
                            Child<QLineEdit>(d, QStringLiteral("edtPicCnt"))->setText(QString::number(count));
                            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
                        });
        if (batch) {
            QTest::mouseClick(frmMain->btnSpecial, Qt::LeftButton);
        } else if (TfrmManderu* w = AnyFractal(); w && w->btnSequence->isEnabled()) {
            QTest::mouseClick(w->btnSequence, Qt::LeftButton);
        } else {
            // No window to start from: answer the pending dialog ourselves.
            AskPicCnt(frmPicCntDialog, FLastCount);
        }
    }

    void CloseSomething()
    {
        const QList<QWidget*> forms = ChildForms();
        if (forms.isEmpty()) return;
        CloseChildForm(forms[Pick(int(forms.size()))]);
    }

    void SaveSomething()
    {
        for (QWidget* f : ChildForms())
            if (auto* s = dynamic_cast<TfrmSequenceProgress*>(f); s && s->btnSave->isEnabled()) {
                s->SaveSheet(QStringLiteral("sheet.bmp"));
                FSheetSide = s->FFrameWidth;
                return;
            }
        if (TfrmManderu* w = AnyFractal()) w->SaveImage(QStringLiteral("image.bmp"));
    }

    void Playback()
    {
        const int side = FSheetSide;
        const bool animate = Pick(2) == 0;
        WhenDialogShows(QStringLiteral("frmLoadSequence"), [side, animate](QWidget* d) {
            if (side > 0 && QFile::exists(QStringLiteral("sheet.bmp"))) {
                Child<QLineEdit>(d, QStringLiteral("edtWidth"))->setText(QString::number(side));
                frmLoadSequence->LoadSheet(QStringLiteral("sheet.bmp"));
            }
            if (animate) QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("btnStartStop")), Qt::LeftButton);
            QTest::qWait(30);
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("btnClose")), Qt::LeftButton);
        });
        QTest::mouseClick(frmMain->btnAni, Qt::LeftButton);
    }

    // The frame asked to close in whatever state its windows are: busy,
    // painting, feeding a sequence, maximised. A refusal must leave every
    // idle image there (busy ones stop and close themselves, sequences go on
    // while the question about unsaved work is open); a close that goes
    // through takes them all.
    void CloseFrame()
    {
        const QList<QWidget*> before = ChildForms();
        QList<QPointer<QWidget>> alive(before.begin(), before.end());
        QList<QPointer<TfrmManderu>> idle;
        for (QWidget* w : before)
            if (auto* f = dynamic_cast<TfrmManderu*>(w))
                if (!f->Busy() && !f->FeedsSequence() && f->PaintEnabled() && !f->CloseWhenIdle()) idle << f;
        const bool closed = ::CloseFrame();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (closed) {
            for (const QPointer<QWidget>& w : alive)
                EXPECT_TRUE(!w || !w->isVisible()) << "a window outlived the frame's close";
        } else {
            for (const QPointer<TfrmManderu>& w : idle)
                EXPECT_FALSE(w.isNull()) << "a refused frame close destroyed an idle window";
        }
        if (closed) frmMain->show();
    }

    void Maximise()
    {
        const QList<QMdiSubWindow*> subs = MdiHost()->subWindowList();
        if (subs.isEmpty()) return;
        QMdiSubWindow* sub = subs[Pick(int(subs.size()))];
        if (Pick(2) == 0) sub->showMaximized();
        else sub->showNormal();
    }

    // A click on the image of a running batch sequence's source leaves a
    // selection of no size: that sequence stops and the batch goes on.
    void LoseABatchSequence()
    {
        if (!frmMain->BatchRunning()) {
            Sequence(true);
            return;
        }
        for (QWidget* f : ChildForms())
            if (auto* s = dynamic_cast<TfrmSequenceProgress*>(f);
                s && s->State() == TfrmSequenceProgress::TState::Generating && s->FSource) {
                QTest::mouseClick(s->FSource->PaintBox1, Qt::LeftButton, {}, QPoint(1, 1));
                return;
            }
    }

    // The frame asked to close while a sequence generates: its source and
    // frame window refuse, with the warning read late.
    void CloseFrameDuringASequence()
    {
        for (QWidget* f : ChildForms())
            if (auto* s = dynamic_cast<TfrmSequenceProgress*>(f);
                s && s->State() == TfrmSequenceProgress::TState::Generating) {
                CloseFrame();
                return;
            }
        Sequence(false);
    }

    // A sequence window closed, an older complete one or the one running.
    void CloseASequenceWindow()
    {
        QList<TfrmSequenceProgress*> all;
        for (QWidget* f : ChildForms())
            if (auto* s = dynamic_cast<TfrmSequenceProgress*>(f)) all.append(s);
        if (!all.isEmpty()) all[Pick(int(all.size()))]->Close();
    }

    // A finished sheet exported as a video, then the export cancelled, its
    // window closed, the frame closed, or nothing (it ends by itself).
    void Export()
    {
        for (QWidget* f : ChildForms()) {
            auto* s = dynamic_cast<TfrmSequenceProgress*>(f);
            if (!s || !s->btnSave->isEnabled() || s->Saver()->Exporting()) continue;
            const TSheetFormat formats[] = {TSheetFormat::Mp4, TSheetFormat::WebM, TSheetFormat::Apng};
            const char* names[] = {"walk.mp4", "walk.webm", "walk.apng"};
            const int k = Pick(3);
            Guarded([&] { s->SaveSheet(QString::fromLatin1(names[k]), formats[k]); });
            QTest::qWait(Pick(100));
            if (!s->Saver()->Exporting()) return;
            switch (Pick(4)) {
            case 0:
                if (TProgressBox* box = s->Saver()->Progress(); box && box->isVisible())
                    QTest::mouseClick(box->CancelButton(), Qt::LeftButton);
                break;
            case 1: s->Close(); break;
            case 2: CloseFrame(); break;
            default: break;
            }
            return;
        }
        Sequence(false);
    }

    // The next action that starts threads meets a system that refuses one
    // of them (or a later one).
    template <typename F>
    void WithARefusedThread(F&& action)
    {
        FailThreadStarts(1, Pick(3));
        action();
        FailThreadStarts(0);
    }

    void Step()
    {
        const int windows = int(ChildForms().size());
        const int action = windows > 14 ? 9 : Pick(21);
        switch (action) {
        case 0: Open(); break;
        case 1: OpenThroughDialog(); break;
        case 2:
        case 3: Drag(); break;
        case 4: Click("btnKakudai"); break;
        case 5: Click("btnMig"); break;
        case 6: Recolour(); break;
        case 7: Sequence(false); break;
        case 17:
            if (Pick(2) == 0) CloseFrameDuringASequence();
            break;
        case 18: CloseASequenceWindow(); break;
        case 19:
            // A second batch press while one runs.
            if (frmMain->BatchRunning() || Pick(4) == 0) Sequence(true);
            break;
        case 20:
            switch (Pick(4)) {
            case 0: WithARefusedThread([this] { Open(); }); break;
            case 1: WithARefusedThread([this] { Click("btnKakudai"); }); break;
            case 2: WithARefusedThread([this] { Sequence(false); }); break;
            default: WithARefusedThread([this] { Click("btnMig"); }); break;
            }
            break;
        case 8:
            if (Pick(4) == 0) Sequence(true);
            break;
        case 9:
        case 10: CloseSomething(); break;
        case 11: SaveSomething(); break;
        case 12:
            if (Pick(3) == 0) Playback();
            break;
        case 14:
            if (Pick(3) == 0) CloseFrame();
            break;
        case 13: Export(); break;
        case 15: Maximise(); break;
        case 16:
            if (Pick(2) == 0) LoseABatchSequence();
            break;
        default: break;
        }
        QTest::qWait(Pick(40));
    }

private:
    std::mt19937 FRandom;
    int FSheetSide = 0;
    int32_t FLastCount = 0;
};
}  // namespace

TEST_F(StressTest, RandomWalkOfUserActions)
{
    const int steps = EnvInt("STRESS_STEPS", 250);
    const int seed = EnvInt("STRESS_SEED", 1);
    // Every box is real and read for up to two seconds: windows end, frames
    // step and deletes run inside its loop meanwhile.
    std::mt19937 reading(static_cast<unsigned>(seed) * 7919u);
    TLateAnswers& boxes = AnswerBoxesLate([&reading] { return std::uniform_int_distribution<int>(0, 2000)(reading); });
    boxes.Choice = {QStringLiteral("閉じる"), QStringLiteral("終了")};
    Walk walk{static_cast<unsigned>(seed)};
    for (int i = 0; i < steps; ++i) walk.Step();

    // Everything closes through the frame's own protocol: refusals end by
    // themselves as calculations stop and sequences complete.
    const bool closed = WaitUntil([] { return ::CloseFrame(); }, 300000);
    EXPECT_TRUE(closed);
    QTest::qWait(100);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(MdiHost()->subWindowList().isEmpty());
    EXPECT_EQ(TManderuThread::LiveCount(), 0);
    EXPECT_EQ(TPaintThread::LiveCount(), 0);
    EXPECT_TRUE(WaitUntil([] { return !MessageBoxesPending(); }, 60000));
    for (const QString& e : boxes.Shown) {
        EXPECT_FALSE(e.contains(QStringLiteral("ウインドウを閉じてはいけません"))) << e.toStdString();
    }
    EXPECT_FALSE(frmMain->BatchRunning());
    // No export left a temporary file behind.
    EXPECT_TRUE(QDir().entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
    std::printf("stress: %d steps survived with seed %d; %lld boxes read; %d thread starts refused\n", steps, seed,
                qlonglong(boxes.Shown.size()), ThreadStartsRefused());
}
