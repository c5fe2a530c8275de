#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include "common/Bmp.h"
#include "common/Errors.h"
#include "common/ImageFile.h"
#include "fractal/Julia.h"
#include "fractal/Manderu.h"
#include "fractal/Manderu2.h"
#include "fractal/Manderu3.h"
#include "tests/TestSupport.h"

using FractalWindowTest = AppTest;

namespace {
const TView kDefaultView{MakeComplex(-2.2L, -1.35L), MakeComplex(0.5L, -1.35L), MakeComplex(-2.2L, 1.35L)};

void Touch(const char* name) { QFile(QString::fromLatin1(name)).open(QIODevice::WriteOnly); }

QString StatusText(TfrmManderu* w, int panel) { return w->StatusBar1->PanelText(panel); }
}  // namespace

TEST_F(FractalWindowTest, NewWindowHasTheDefaults)
{
    auto* w = new TfrmManderu(nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("frmManderu"));
    EXPECT_EQ(w->FBaseName, QStringLiteral("frmManderu"));
    EXPECT_EQ(w->ValueCells(), nullptr);
    EXPECT_EQ(w->FMaxIter, 255);
    EXPECT_EQ(w->FCalcWidth, 0);
    EXPECT_EQ(w->FThreadCount, 1);
    EXPECT_EQ(w->FBottomLeft.Re, -2.2L);
    EXPECT_EQ(w->FTopLeft.Im, 1.35L);
    EXPECT_EQ(w->FSelSize, -1.0L);
    EXPECT_EQ(w->FRed, kDefaultRed);
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_FALSE(w->btnKakudai->isEnabled());
    EXPECT_TRUE(w->btnColoring->isEnabled());

    w->SetCalcWidth(200);
    EXPECT_EQ(w->ValueCells(), nullptr);
    EXPECT_EQ(w->FMaxIter, 65535);
    w->SetCalcHeight(200);
    ASSERT_NE(w->ValueCells(), nullptr);
    EXPECT_EQ(w->FMaxIter, 513);
    for (int i = 0; i < 40000; ++i) ASSERT_EQ(w->ValueCells()[i], 0u);
}

TEST_F(FractalWindowTest, CopiesSizeThreadsAndChannelsFromItsSource)
{
    TfrmManderu* src = NewMandelWindow(300, 4);
    TColorChannel red = kDefaultRed;
    red.Freq = 5;
    src->SetRed(red);
    src->SetBottomLeft(MakeComplex(-1, -1));
    auto* w = new TfrmManderu(src);
    EXPECT_EQ(w->FCalcWidth, 300);
    EXPECT_EQ(w->FCalcHeight, 300);
    EXPECT_EQ(w->FThreadCount, 4);
    EXPECT_EQ(w->FRed, red);
    EXPECT_EQ(w->FBottomLeft.Re, -2.2L);
    EXPECT_EQ(w->FMaxIter, 513);
    EXPECT_EQ(w->FSelSize, -1.0L);
    EXPECT_EQ(w->size(), QSize(300, 300 + TfrmManderu::kStatusHeight + TfrmManderu::kPanelHeight));
    EXPECT_EQ(w->PaintBox1->size(), QSize(300, 300));
    EXPECT_NE(w->FBaseName, src->FBaseName);
}

TEST_F(FractalWindowTest, NamesSkipFilesAndOtherWindows)
{
    Touch("frmManderu.bmp");
    Touch("frmManderu_1.dat");
    auto* a = new TfrmManderu(nullptr);
    EXPECT_EQ(a->objectName(), QStringLiteral("frmManderu"));
    EXPECT_EQ(a->FBaseName, QStringLiteral("frmManderu_2"));
    // The second window's component name is frmManderu_1, whose file is taken.
    auto* b = new TfrmManderu(nullptr);
    EXPECT_EQ(b->objectName(), QStringLiteral("frmManderu_1"));
    EXPECT_EQ(b->FBaseName, QStringLiteral("frmManderu_1_1"));
    EXPECT_EQ(b->windowTitle(), QStringLiteral("frmManderu_1_1"));
}

TEST_F(FractalWindowTest, NameWithOnlyADatFile)
{
    Touch("frmManderu.dat");
    EXPECT_EQ((new TfrmManderu(nullptr))->FBaseName, QStringLiteral("frmManderu_1"));
}

TEST_F(FractalWindowTest, ThreeThreadsComputeTheStraightforwardValues)
{
    TfrmManderu* w = NewMandelWindow(200, 3);
    w->StartCalc();
    ASSERT_TRUE(w->Calculating());
    ASSERT_EQ(w->CalcThreads()->size(), 3u);
    EXPECT_EQ((*w->CalcThreads())[1]->FFirstRow, 66);
    EXPECT_EQ((*w->CalcThreads())[1]->FLastRow, 131);
    w->StartCalc();  // a second start while running does nothing
    EXPECT_EQ(w->CalcThreads()->size(), 3u);
    ASSERT_TRUE(WaitUntil([w] { return !w->Calculating(); }));
    EXPECT_TRUE(w->btnSave->isEnabled());
    EXPECT_EQ(StatusText(w, 1), QString());  // a complete calculation leaves it empty
    EXPECT_EQ(WindowValues(w), ReferenceValues(Kind::Mandel2, kDefaultView, 200, 200));
}

TEST_F(FractalWindowTest, MoreThreadsThanRowsStillComputeEverything)
{
    TfrmManderu* w = NewMandelWindow(5, 8);
    w->StartCalc();
    ASSERT_TRUE(WaitUntil([w] { return !w->Calculating(); }));
    EXPECT_EQ(WindowValues(w), ReferenceValues(Kind::Mandel2, kDefaultView, 5, 5));
}

TEST_F(FractalWindowTest, GuardedSettersRefuseDuringTheCalculation)
{
    TfrmManderu* w = NewMandelWindow(1200, 1);
    w->StartCalc();
    const int32_t maxIter = w->FMaxIter;
    const std::function<void()> setters[] = {
        [w] { w->SetCalcWidth(10); },
        [w] { w->SetCalcHeight(10); },
        [w] { w->SetThreadCount(2); },
        [w] { w->SetBottomLeft(MakeComplex(0, 0)); },
        [w] { w->SetBottomRight(MakeComplex(0, 0)); },
        [w] { w->SetTopLeft(MakeComplex(0, 0)); },
    };
    for (const auto& set : setters) {
        try {
            set();
            ADD_FAILURE() << "a setter was accepted during the calculation";
        } catch (const EFractalError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("計算中のプロパティ変更は許可されません"));
        }
    }
    EXPECT_EQ(w->FCalcWidth, 1200);
    EXPECT_EQ(w->FThreadCount, 1);
    EXPECT_EQ(w->FBottomLeft.Re, -2.2L);
    EXPECT_EQ(w->FMaxIter, maxIter);
    TColorChannel red = kDefaultRed;
    red.Shape = 1;
    w->SetRed(red);  // colours may change at any time
    EXPECT_EQ(w->FRed.Shape, 1);
    try {
        w->Release();
        ADD_FAILURE() << "a calculating window was released";
    } catch (const EFractalError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("計算中です。ウインドウを閉じてはいけません"));
    }
    w->StopCalc();
    EXPECT_TRUE(WaitIdle(w));
}

TEST_F(FractalWindowTest, ClosingACalculatingWindowStopsItAndItClosesItself)
{
    TfrmManderu* w = NewMandelWindow(1200, 2);
    QPointer<TfrmManderu> alive(w);
    // Take a snapshot the moment the save button comes on.
    struct Snapshot : QObject {
        TfrmManderu* w;
        std::vector<uint32_t> values;
        bool taken = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::EnabledChange && w->btnSave->isEnabled() && !taken) {
                taken = true;
                values = WindowValues(w);
            }
            return false;
        }
    } snap;
    snap.w = w;
    w->btnSave->installEventFilter(&snap);
    w->StartCalc();
    QTest::qWait(150);
    ASSERT_TRUE(w->Calculating());
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(w->Close());  // refused without a message
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_TRUE(w->CloseWhenIdle());
    ASSERT_TRUE(WaitUntil([&] { return alive.isNull(); }, 10000));
    EXPECT_LT(timer.elapsed(), 3000);
    ASSERT_TRUE(snap.taken);
    const auto ref = ReferenceValues(Kind::Mandel2, kDefaultView, 1200, 1200);
    size_t kept = 0, missing = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        if (snap.values[i] == ref[i]) ++kept;
        else if (snap.values[i] == 0) ++missing;
        else ADD_FAILURE() << "pixel " << i << " holds a wrong value";
    }
    EXPECT_GT(kept, 0u);
    EXPECT_GT(missing, 0u);  // the stop came before the end
}

TEST(CalculationTest, ProgressTextListsUnfinishedThreadsByPosition)
{
    TCalculation calc;
    TManderuThread a(true), b(true), c(true);
    a.FProgress = 37;
    b.FProgress = 100;
    c.FProgress = 40;
    auto* threads = new std::vector<TManderuThread*>{&a, &b, &c};
    TCalculationTestAccess::SetThreads(&calc, threads);
    EXPECT_EQ(calc.ProgressText(), QStringLiteral("スレッド1:37%  スレッド3:40%  "));
    threads->erase(threads->begin() + 1);
    EXPECT_EQ(calc.ProgressText(), QStringLiteral("スレッド1:37%  スレッド2:40%  "));
    TCalculationTestAccess::SetThreads(&calc, nullptr);
}

// Every kind names itself, so that the toolkit's own type tests work.
TEST_F(FractalWindowTest, EveryKindNamesItsOwnClass)
{
    struct Kind {
        TfrmManderu* window;
        const char* name;
        const char* thread;
    };
    const Kind kinds[] = {
        {new TfrmManderu(nullptr), "TfrmManderu", "TManderuThread"},
        {new TfrmManderu2(nullptr), "TfrmManderu2", "TManderu2Thread"},
        {new TfrmManderu3(nullptr), "TfrmManderu3", "TManderu3Thread"},
        {new TfrmJulia(nullptr), "TfrmJulia", "TJuliaThread"},
        {new TfrmJulia2(nullptr), "TfrmJulia2", "TJuliaThread2"},
        {new TfrmJulia3(nullptr), "TfrmJulia3", "TJuliaThread3"},
    };
    for (const Kind& k : kinds) {
        EXPECT_STREQ(k.window->metaObject()->className(), k.name);
        EXPECT_EQ(qobject_cast<TfrmJulia*>(k.window) != nullptr, std::string(k.name).find("Julia") != std::string::npos)
            << k.name;
        TManderuThread* t = k.window->NewCalcThread();
        EXPECT_STREQ(t->metaObject()->className(), k.thread);
        delete t;
    }
}
