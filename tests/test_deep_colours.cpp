// Deep images worth looking at: smooth counts, colours fitted to the counts
// present, and a limit that raises itself, carrying on rather than
// starting over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QRegularExpression>
#include <QHash>
#include <algorithm>
#include <cmath>

#include "core/SmoothCount.h"
#include "deep/DeepView.h"
#include "fractal/Manderu.h"
#include "fractal/WindowView.h"
#include "base/Memory.h"
#include "image/DeepJobBudget.h"
#include "image/FractalImage.h"
#include "image/TypedView.h"
#include "image/KindThreads.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"
#include "tests/DeepPoints.h"

namespace {

std::unique_ptr<TFractalImage> DeepImage(const char* re, const char* im, long double width, int side)
{
    TDeepView view;
    std::string error;
    EXPECT_TRUE(DeepFromText(re, im, width, view, error)) << error;
    auto image = std::make_unique<TFractalImage>(TViewKind::Manderu);
    image->SetSize(side, side);
    image->SetFixedMaxIter(ComputeMaxIter(view.Offsets, side, side));
    image->SetDeepView(view);
    return image;
}

// One run of the image's values, to its end.
void RunOnce(TFractalImage& image, int threads)
{
    QEventLoop loop;
    QObject::connect(image.Calculation(), &TCalculation::finished, &loop, &QEventLoop::quit);
    if (image.Deep()) image.StartDeep(threads, image.PrepareDeep());
    else image.Start(threads);
    if (image.Running()) loop.exec();
}

// Runs until the limit settles, as the renderer does.
void Compute(TFractalImage& image, int threads)
{
    RunOnce(image, threads);
    while (const int32_t next = image.NextAutoLimit()) {
        image.SetFixedMaxIter(next);
        RunOnce(image, threads);
    }
}

std::vector<uint32_t> Counts(const TFractalImage& image)
{
    return {image.Cells(), image.Cells() + int64_t(image.Width()) * image.Height()};
}

std::vector<float> SmoothParts(const TFractalImage& image)
{
    return {image.SmoothParts(), image.SmoothParts() + int64_t(image.Width()) * image.Height()};
}
}  // namespace

// The same counts and smooth parts and the same limit on one thread and
// three; and the counts of a run with that limit fixed from the start.
TEST(DeepColours, TheLimitFindsItselfTheSameOnAnyThreadsAsAFixedOne)
{
    constexpr int kSide = 24;
    std::unique_ptr<TFractalImage> images[2];
    for (int i = 0; i < 2; ++i) {
        images[i] = DeepImage(kNucleusRe, kNucleusIm, 1e-31L, kSide);
        images[i]->SetColoring(kDeepColoring);
        images[i]->SetAutoLimit(true);
        Compute(*images[i], i == 0 ? 1 : 3);
    }
    const int32_t reached = images[0]->MaxIter();
    // The rings need a doubling or two; then the pixels left are proven inside.
    EXPECT_GE(reached, 2 * ComputeMaxIter(images[0]->View(), kSide, kSide));
    EXPECT_LE(reached, 4 * ComputeMaxIter(images[0]->View(), kSide, kSide));
    EXPECT_EQ(images[1]->MaxIter(), reached);
    EXPECT_EQ(Counts(*images[0]), Counts(*images[1]));
    EXPECT_EQ(SmoothParts(*images[0]), SmoothParts(*images[1]));
    EXPECT_EQ(images[0]->PixelsAtLimit(), images[1]->PixelsAtLimit());
    EXPECT_LE(images[0]->PixelsAtLimit(), kSide * kSide / 500);  // 0.2 % of the image at most

    auto fixed = DeepImage(kNucleusRe, kNucleusIm, 1e-31L, kSide);
    fixed->SetColoring(kDeepColoring);
    fixed->SetFixedMaxIter(reached);
    Compute(*fixed, 2);
    EXPECT_EQ(Counts(*fixed), Counts(*images[0]));
    EXPECT_EQ(fixed->PixelsAtLimit(), images[0]->PixelsAtLimit());
}

// An image whose limit found itself is computed again from its view text
// bit for bit, smooth parts too: the text carries the rounds' limits, and
// the image made from it goes through them on any threads. Its saved text
// is the same again.
TEST(DeepColours, AFoundLimitComesBackBitForBitFromTheViewText)
{
    constexpr int kSide = 24;
    auto found = DeepImage(kNucleusRe, kNucleusIm, 1e-31L, kSide);
    found->SetColoring(kDeepColoring);
    found->SetAutoLimit(true);
    Compute(*found, 3);
    const TSavedView saved = found->Saved(4);
    ASSERT_GE(saved.Rounds.size(), 2u);
    EXPECT_EQ(saved.Rounds.front(), ComputeMaxIter(found->View(), kSide, kSide));
    EXPECT_EQ(saved.Rounds.back(), found->MaxIter());
    EXPECT_EQ(saved.MaxIter, found->MaxIter());

    TSavedView back;
    std::string error;
    ASSERT_TRUE(ParseSavedView(WriteSavedView(saved), back, error)) << error;
    const std::unique_ptr<TFractalImage> again = TFractalImage::FromSaved(back);
    EXPECT_EQ(again->MaxIter(), saved.Rounds.front());
    EXPECT_EQ(WriteSavedView(again->Saved(4)), WriteSavedView(saved));  // before any run
    Compute(*again, 1);
    EXPECT_EQ(again->MaxIter(), found->MaxIter());
    EXPECT_EQ(Counts(*again), Counts(*found));
    EXPECT_EQ(SmoothParts(*again), SmoothParts(*found));
    EXPECT_EQ(WriteSavedView(again->Saved(4)), WriteSavedView(saved));

    // A new view forgets the rounds: one run at its limit.
    again->SetView(again->View());
    again->SetFixedMaxIter(saved.MaxIter);
    Compute(*again, 2);
    EXPECT_TRUE(again->Saved(4).Rounds.empty());
}

// A doubled limit carries on with the pixels left at the old one: the same
// values as computing with it from the start, and only those pixels run.
// A stopped run leaves nothing to carry on from.
TEST(DeepColours, RaisingTheLimitCarriesOnAsStartingOver)
{
    constexpr int kSide = 24;
    auto image = DeepImage(kNucleusRe, kNucleusIm, 1e-31L, kSide);
    image->SetColoring(kDeepColoring);
    image->SetFixedMaxIter(8192);
    const int32_t first = image->MaxIter();
    RunOnce(*image, 2);
    const int64_t left = image->PixelsAtLimit();
    ASSERT_GT(left, kSide * kSide / 4);
    EXPECT_FALSE(image->Continues());
    image->SetFixedMaxIter(first * 8);
    EXPECT_TRUE(image->Continues());
    RunOnce(*image, 3);
    EXPECT_LT(image->PixelsAtLimit(), left);

    auto fresh = DeepImage(kNucleusRe, kNucleusIm, 1e-31L, kSide);
    fresh->SetColoring(kDeepColoring);
    fresh->SetFixedMaxIter(first * 8);
    RunOnce(*fresh, 1);
    EXPECT_EQ(Counts(*image), Counts(*fresh));
    // The merged steps of the lower limit stop at it, where those of the
    // higher one may go past: the orbits differ by far less than the steps'
    // own error, and the smooth parts by less than a colour shows.
    const std::vector<float> carried = SmoothParts(*image), over = SmoothParts(*fresh);
    float largest = 0.0f;
    for (size_t i = 0; i < carried.size(); ++i) largest = std::max(largest, std::fabs(carried[i] - over[i]));
    EXPECT_LT(largest, 1e-4f);

    // A new view starts over.
    image->SetView(image->View());
    image->SetFixedMaxIter(first * 16);
    EXPECT_FALSE(image->Continues());
}

// Smooth parts of 80-bit pixels: those of the orbit iterated straight on,
// bit for bit, through the lanes and the pixels decided without them.
TEST(DeepColours, EightyBitSmoothPartsAreTheDirectOnes)
{
    struct Case {
        TViewKind kind;
        int power;
        TComplex juliaC;
    };
    const Case cases[] = {{TViewKind::Manderu, 2, {}},
                          {TViewKind::Manderu2, 3, {}},
                          {TViewKind::Julia3, 4, {0.3L, 0.5L}},
                          {TViewKind::Julia, 2, {-0.8L, 0.0L}}};
    // Row 20 of 40 lies on the real axis, where pixels are decided
    // without the lanes.
    constexpr int kSide = 40;
    const TView mandelbrot{{-2.0L, -1.0L}, {1.0L, -1.0L}, {-2.0L, 1.0L}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TFractalImage image(c.kind);
        image.SetSize(kSide, kSide);
        image.SetJuliaC(c.juliaC);
        if (!IsJuliaKind(c.kind)) image.SetView(mandelbrot);
        TColoring smooth;
        smooth.Smooth = true;
        image.SetColoring(smooth);
        RunOnce(image, 2);
        ASSERT_TRUE(image.HasSmooth());
        const bool julia = IsJuliaKind(c.kind);
        int escaped = 0, wrong = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint32_t count = image.Cells()[y * kSide + x];
                if (count == 0) continue;
                ++escaped;
                const TComplex p = Pixel(image.View(), kSide, kSide, x, y);
                const TComplex start = julia ? p : TComplex{0.0L, 0.0L};
                const TComplex k = julia ? c.juliaC : p;
                long double extra = 0.0L;
                switch (c.power) {
                case 3: extra = SmoothExtra<3>(EscapingIterate<3>(start, k, count), k); break;
                case 4: extra = SmoothExtra<4>(EscapingIterate<4>(start, k, count), k); break;
                default: extra = SmoothExtra<2>(EscapingIterate<2>(start, k, count), k); break;
                }
                wrong += image.SmoothParts()[y * kSide + x] != static_cast<float>(extra) ? 1 : 0;
            }
        EXPECT_GT(escaped, kSide * kSide / 8);
        EXPECT_EQ(Pixel(image.View(), kSide, kSide, 7, 20).Im, 0.0L);
        EXPECT_EQ(wrong, 0);
    }
}

// The seahorse valley at 1e-50 with what deep views start with shows its
// structure: hundreds of colours, none taking a large share; asked for the
// standard level without smoothing, its colours are those of its counts.
TEST(DeepColours, TheSeahorseValleyAtTenToTheMinusFiftyShowsItsStructure)
{
    constexpr int kSide = 100;
    auto image = DeepImage(kSeahorseRe, kSeahorseIm, 1e-50L, kSide);
    image->SetColoring(kDeepColoring);
    image->SetAutoLimit(true);
    Compute(*image, 2);
    const QImage picture = image->Picture();
    QHash<QRgb, int> colours;
    int escaped = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (image->Cells()[y * kSide + x] != 0) {
                ++colours[picture.pixel(x, y)];
                ++escaped;
            }
    ASSERT_GT(escaped, kSide * kSide * 9 / 10);
    int largest = 0;
    for (int n : colours) largest = std::max(largest, n);
    EXPECT_GE(colours.size(), 300);
    EXPECT_LT(largest, escaped / 20);

    image->SetColoring(TColoring{});
    const QImage standard = image->Picture();
    int wrong = 0;
    const TChannels channels{kDefaultRed, kDefaultGreen, kDefaultBlue};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint32_t count = std::min(image->Cells()[y * kSide + x], 65535u);
            wrong += (standard.pixel(x, y) & 0xFFFFFFu) != ToRgb(ValueToColorOf(channels, count)) ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
}

// A deep view typed as a centre and a width (what 座標へ移動 opens) starts
// with its colours fitted and its limit finding itself; the status bar
// says so, and the window's sequence frames and saved text keep the limit
// it reached.
TEST_F(AppTest, ATypedDeepViewOpensWithItsLimitFindingItself)
{
    TSavedView view;
    std::string error;
    ASSERT_TRUE(TypedView(TViewKind::Manderu, kNucleusRe, kNucleusIm, {-0.7436L, 0.1318L}, 1e-31L, 24, view, error))
        << error;
    EXPECT_TRUE(view.AutoLimit);
    EXPECT_EQ(view.Coloring, kDeepColoring);
    TfrmManderu* w = OpenSavedView(view);
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_TRUE(w->Deep());
    EXPECT_EQ(w->Image().Coloring(), kDeepColoring);
    EXPECT_GE(w->FMaxIter, 2 * view.MaxIter);
    EXPECT_LE(w->FMaxIter, 4 * view.MaxIter);
    EXPECT_LE(w->Image().PixelsAtLimit(), 24 * 24 / 500);
    const QString status = w->StatusBar1->PanelText(1);
    EXPECT_TRUE(status.startsWith(QStringLiteral("上限 %1（自動）").arg(w->FMaxIter))) << status.toStdString();
    const TSavedView saved = w->Image().Saved(1);
    EXPECT_EQ(saved.MaxIter, w->FMaxIter);
    EXPECT_FALSE(saved.AutoLimit);
    ASSERT_GE(saved.Rounds.size(), 2u);

    // Reopened, its view goes through the same rounds: the same values.
    TfrmManderu* again = OpenSavedView(saved);
    ASSERT_TRUE(WaitIdle(again));
    EXPECT_EQ(again->FMaxIter, w->FMaxIter);
    EXPECT_EQ(Counts(again->Image()), Counts(w->Image()));
    EXPECT_EQ(SmoothParts(again->Image()), SmoothParts(w->Image()));
    EXPECT_EQ(again->Image().Saved(1).Rounds, saved.Rounds);
    again->Close();
    w->Close();
}

// Smooth parts that do not fit beside the rest: the window says so and its
// calculation ends, so that it can still be closed.
TEST_F(AppTest, SmoothPartsThatDoNotFitEndTheCalculationWithAMessage)
{
    TSavedView view;
    std::string error;
    ASSERT_TRUE(TypedView(TViewKind::Manderu, kSeahorseRe, kSeahorseIm, {-0.7756L, 0.1364L}, 1e-50L, 200, view, error))
        << error;
    view.MaxIter = 2000;
    view.AutoLimit = false;
    TfrmManderu* w = OpenSavedView(view);
    ASSERT_TRUE(WaitIdle(w));
    ASSERT_TRUE(w->Image().HasSmooth());
    ASSERT_TRUE(errors.isEmpty());
    // The same view again, with room for its values and its reference but
    // not for its smooth parts.
    struct TRestore {
        ~TRestore() { SetImageMemoryBudget(0); }
    } restore;
    SetImageMemoryBudget(MemoryInUse() + 200 * 200 * 8 + DeepJobBytes(2000, false) + 1000);
    TfrmManderu* tight = OpenSavedView(view);
    ASSERT_TRUE(WaitIdle(tight));
    EXPECT_EQ(errors, QStringList{QStringLiteral("メモリが足りません。200 × 200 の画像を確保できません")});
    EXPECT_FALSE(tight->Calculating());
    EXPECT_FALSE(tight->Image().HasSmooth());
    EXPECT_TRUE(tight->Close());
    EXPECT_TRUE(w->Close());
}

// The status bar's figure for the whole image goes on over the rounds of a
// limit that finds itself: it never falls, counts the rounds, and its tip
// holds the same text; the per-thread figures follow it.
TEST_F(AppTest, OneProgressForTheWholeImageGoesOnOverItsRounds)
{
    TSavedView view;
    std::string error;
    ASSERT_TRUE(TypedView(TViewKind::Manderu, kNucleusRe, kNucleusIm, {-0.7436L, 0.1318L}, 1e-31L, 48, view, error))
        << error;
    TfrmManderu* w = OpenSavedView(view);
    QStringList seen;
    QObject::connect(w->Calculation(), &TCalculation::progressChanged, w, [&] {
        const QString text = w->StatusBar1->PanelText(1);
        if (text.startsWith(QStringLiteral("参照軌道"))) return;
        seen << text;
        EXPECT_EQ(w->StatusBar1->PanelTip(1), text);
    });
    ASSERT_TRUE(WaitIdle(w));
    ASSERT_FALSE(seen.isEmpty());
    const QRegularExpression figure(QStringLiteral("^全体 (\\d+)%(、(\\d+) 巡目)?(、残り \\d+:\\d\\d)?  "));
    int last = 0, rounds = 1;
    for (const QString& text : seen) {
        const QRegularExpressionMatch m = figure.match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        const int percent = m.captured(1).toInt();
        EXPECT_GE(percent, last) << text.toStdString();
        last = percent;
        if (m.hasCaptured(3)) rounds = std::max(rounds, m.captured(3).toInt());
    }
    EXPECT_GE(rounds, 2) << seen.join('\n').toStdString();
    EXPECT_EQ(size_t(rounds), w->Image().Saved(1).Rounds.size());
    EXPECT_TRUE(w->StatusBar1->PanelText(1).startsWith(QStringLiteral("上限 "))) << "the finished image says its limit";
    w->Close();
}

// A doubled limit stopped while its reference is being computed leaves the
// window at the limit its values were computed with.
TEST_F(AppTest, AStoppedDoublingKeepsTheLimitOfTheValues)
{
    TSavedView view;
    std::string error;
    ASSERT_TRUE(TypedView(TViewKind::Manderu, "0", "1", {0.0L, 1.0L}, 1e-3000L, 16, view, error)) << error;
    view.MaxIter = 1000;
    view.AutoLimit = false;
    TfrmManderu* w = OpenSavedView(view);
    ASSERT_TRUE(WaitIdle(w));
    ASSERT_EQ(w->FMaxIter, 1000);
    w->RaiseLimit();  // a reference of 10 000 bits: a good part of a second
    w->StopCalc();
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_EQ(w->FMaxIter, 1000);
    EXPECT_TRUE(w->StatusBar1->PanelText(1).startsWith(QStringLiteral("上限 1000")))
        << w->StatusBar1->PanelText(1).toStdString();
    EXPECT_TRUE(w->Close());
}

// The same refusal as a real box, answered late: it comes from the
// outermost loop after the window has ended its calculation, and the window
// closed while the box is open goes without touching anything stale.
TEST_F(AppTest, TheSmoothPartsBoxAnsweredLateFindsTheWindowGone)
{
    TLateAnswers& boxes = AnswerBoxesLate(700);
    TSavedView view;
    std::string error;
    ASSERT_TRUE(TypedView(TViewKind::Manderu, kSeahorseRe, kSeahorseIm, {-0.7756L, 0.1364L}, 1e-50L, 200, view, error))
        << error;
    view.MaxIter = 2000;
    view.AutoLimit = false;
    struct TRestore {
        ~TRestore() { SetImageMemoryBudget(0); }
    } restore;
    SetImageMemoryBudget(MemoryInUse() + 200 * 200 * 8 + DeepJobBytes(2000, false) + 1000);
    TfrmManderu* w = OpenSavedView(view);
    QPointer<TfrmManderu> alive(w);
    bool idleWhenShown = false;
    WhenDialogShows(QStringLiteral("ErrorBox"), [&](QWidget*) {
        idleWhenShown = alive && !alive->Calculating();
        // Goes at once, or once a paint pass still under way has ended.
        if (alive) CloseChildForm(alive);
    });
    ASSERT_TRUE(WaitUntil([&] { return boxes.Shown.size() == 1 && !MessageBoxesPending(); }, 20000));
    EXPECT_TRUE(boxes.Shown[0].endsWith(QStringLiteral("|メモリが足りません。200 × 200 の画像を確保できません")))
        << boxes.Shown[0].toStdString();
    EXPECT_TRUE(idleWhenShown);
    EXPECT_TRUE(WaitUntil(
        [&] {
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return alive.isNull();
        },
        10000));
}
