#pragma once
// Shared fixture for widget tests: a fresh frame and dialogs per test, run in
// an empty temporary directory, with error and warning boxes recorded.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>

#include "core/ComplexType.h"
#include "core/View.h"
#include "fractal/Manderu.h"
#include "image/Calculation.h"

class QWidget;

// Reaches into private state where a test must set up a moment that real
// events cannot produce on demand.
struct TManderuTestAccess {
    static void AdoptPaintThread(TfrmManderu* w, TPaintThread* t)
    {
        w->FPaintThread = t;
        w->FLife.SetPainting(true);
    }
};
struct TCalculationTestAccess {
    static void SetThreads(TCalculation* c, std::vector<TManderuThread*>* threads) { c->FCalcThreads.reset(threads); }
};

// Real message boxes, each answered with OK from a timer once it has been
// open for the time `delayMs` gives it, so that the program's other events
// (threads ending, sequences stepping, windows deleted) run inside its loop
// meanwhile. Records "caption|text" of every box it answered.
class TLateAnswers : public QObject {
public:
    explicit TLateAnswers(std::function<int()> delayMs);
    QStringList Shown;
    // In a box without an OK button (a question), the first of its buttons
    // whose text is in this list is pressed.
    QStringList Choice;

private:
    void Tick();
    std::function<int()> FDelay;
    QPointer<QMessageBox> FBox;
    qint64 FDue = 0;
    QElapsedTimer FClock;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // From here on boxes are real and answered late; the sinks are off.
    TLateAnswers& AnswerBoxesLate(std::function<int()> delayMs);
    TLateAnswers& AnswerBoxesLate(int delayMs)
    {
        return AnswerBoxesLate([delayMs] { return delayMs; });
    }
    std::unique_ptr<TLateAnswers> late;

    QStringList errors;
    QStringList warnings;
    QStringList notices;  // "caption|text" of every information box
    // "caption|text" of every question, answered with questionAnswer (0:
    // go ahead, 1: cancel) until boxes are real.
    QStringList questions;
    int questionAnswer = 0;
    std::unique_ptr<QTemporaryDir> dir;
    QString oldDir;
};

// Waits, running the event loop, until pred holds or the time is up.
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 60000);

// Closes the frame as the user would: a question about unsaved work is
// answered (by the sink, or a late box) before this returns. True when the
// frame closed.
bool CloseFrame();

// Closes every child window and waits until they are gone.
void CloseAllChildren();

// Runs fn from the event loop as soon as a modal dialog of that name shows.
void WhenDialogShows(const QString& objectName, std::function<void(QWidget*)> fn);

template <typename T>
T* Child(QObject* parent, const QString& name)
{
    T* c = parent->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// Straightforward reference loops, written out here on purpose rather than
// taken from the program.
// The plane point of pixel (x, y), as the band loop maps it.
TComplex Pixel(const TView& v, int w, int h, int x, int y);
enum class Kind { Mandel2, Mandel3, Mandel4, Julia2, Julia3, Julia4 };
std::vector<uint32_t> ReferenceValues(Kind kind, const TView& view, int w, int h, TComplex juliaC = {0, 0});
std::vector<uint32_t> WindowValues(const TfrmManderu* w);

// Plain 0x00RRGGBB pixel of an image.
inline uint32_t Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }
// 0x00BBGGRR colour to 0x00RRGGBB.
inline uint32_t ToRgb(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// A z^2 window of w x w pixels set up as the new fractal dialog does, not started.
TfrmManderu* NewMandelWindow(int w, int threads);
// The same, started, and waited for until it is idle.
TfrmManderu* ComputedWindow(int w, int threads = 1);
// A window of any kind set up as size x size with threads, started and
// waited for until it is idle.
TfrmManderu* Computed(TfrmManderu* w, int size, int threads = 2);
// Answers the frame count dialog of that name with count and OK when it shows.
void AnswerCount(const QString& dialog, const QString& count);
// A left-button drag over the window's image, with real mouse events.
void Drag(TfrmManderu* w, QPoint from, QPoint to);
// Waits until the window's calculation and painting have ended.
bool WaitIdle(TfrmManderu* w, int timeoutMs = 120000);
