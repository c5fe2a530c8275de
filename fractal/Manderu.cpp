/*
 * Runs a fractal window: its paint box, status bar, buttons and the course of a calculation from
 * start to close. StartCalc leads either straight to the band threads or, for a deep view, first
 * to a reference thread whose end (ReferenceDone) starts the bands; both ways finish in
 * CalcThreadDone, which may begin another round with a higher limit. FImage holds the view, the
 * values and the colours, while FLife keeps the state that decides whether properties may change
 * and whether the window may close. A window that is busy when asked to close stops its work first
 * and closes itself when the end is reported. Most user actions go through Guarded.
 */
#include "fractal/Manderu.h"
#include "fractal/Navigation.h"
#include "image/ImageProgressText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <new>

#include "color/ColorDialog.h"
#include "core/DecimalText.h"
#include "core/EscapeTime.h"
#include "deep/Location.h"
#include "fractal/FileCheck.h"
#include "image/DeepJobBudget.h"
#include "image/KindThreads.h"
#include "image/ReferenceThread.h"
#include "widgets/Application.h"
#include "widgets/Errors.h"
#include "widgets/OutermostLoop.h"
#include "base/Translation.h"

namespace {
QString BusyMessage() { return Tr("Manderu", "計算中のプロパティ変更は許可されません"); }
// One starter for the whole program, shared by the windows; while it is empty the matching command
// does nothing.
std::function<void(TfrmManderu*)> g_sequenceStarter;
std::function<void(TfrmManderu*)> g_zoomVideoStarter;

}  // namespace

// ---------------------------------------------------------------- paint box

TFractalPaintBox::TFractalPaintBox(TfrmManderu* form, QWidget* parent) : QWidget(parent), FForm(form)
{
    setObjectName(QStringLiteral("PaintBox1"));
    // Moves are reported with no button held as well, so the form hears the pointer hovering.
    setMouseTracking(true);
    // Qt does not clear the background first, so paintEvent has to cover the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Asking for the present size keeps the picture; another size starts from a blank one in the
// window colour, with nothing carried over.
void TFractalPaintBox::SetImageSize(int w, int h)
{
    setFixedSize(w, h);
    if (FImage.width() != w || FImage.height() != h) {
        FImage = QImage(w, h, QImage::Format_RGB32);
        FImage.fill(palette().color(QPalette::Window));
    }
}

void TFractalPaintBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // While a move's view is computed, the old picture moved with it.
    const QImage& preview = FForm->Navigation()->Preview();
    // Target and source are the same rectangle, so the picture is drawn unscaled and just where it
    // was exposed. The selection goes on top and never enters FImage, so moving it needs no
    // recolouring.
    painter.drawImage(event->rect(), preview.isNull() ? FImage : preview, event->rect());
    FForm->DrawSelection(painter);
}

// The middle button and the two side buttons belong to the navigation and return early; the form's
// own mouse handling hears of the others, with the pressed button included in buttons().
void TFractalPaintBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    TNavigation* navigation = FForm->Navigation();
    switch (event->button()) {
    case Qt::MiddleButton: Guarded([&] { navigation->PanStart(p); }); return;
    case Qt::BackButton: Guarded([&] { navigation->Back(); }); return;
    case Qt::ForwardButton: Guarded([&] { navigation->Forward(); }); return;
    default: break;
    }
    FForm->PaintBox1MouseDown(event->buttons(), p.x(), p.y());
}

void TFractalPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (FForm->Navigation()->Panning()) FForm->Navigation()->PanMove(p);
    // The middle button is masked out, so that a pan does not look like a drag to the form.
    FForm->PaintBox1MouseMove(event->buttons() & ~Qt::MiddleButton, p.x(), p.y());
}

void TFractalPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        Guarded([&] { FForm->Navigation()->PanEnd(p); });
        return;
    }
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton) return;
    // At a release buttons() no longer holds the button that was let go: the form gets those still
    // down.
    FForm->PaintBox1MouseUp(event->buttons(), p.x(), p.y());
}

void TFractalPaintBox::wheelEvent(QWheelEvent* event)
{
    const QPointF at = event->position();
    const int angle = event->angleDelta().y();
    Guarded([&] { FForm->Navigation()->Wheel(at, angle); });
    // Accepted whatever the navigation did, so the scroll box around the image does not scroll on
    // the same turn of the wheel.
    event->accept();
}

void TFractalPaintBox::contextMenuEvent(QContextMenuEvent* event)
{
    // Shown without a loop of its own: the window goes on as it is.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuImage"));
    // popup() returns at once, so nobody is left here to delete the menu: it does so itself when
    // it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    TfrmManderu* form = FForm;
    // A deep window's limit can be raised from its image.
    if (FForm->Deep()) {
        QAction* raise = menu->addAction(Tr("Manderu", "反復の上限を 2 倍にして再計算"));
        raise->setObjectName(QStringLiteral("actRaiseLimit"));
        raise->setEnabled(!FForm->Calculating());
        // The form is the connection's context and the captured pointer, so the action does not
        // depend on the paint box, and the connection goes with the form.
        connect(raise, &QAction::triggered, form, [form] { Guarded([form] { form->RaiseLimit(); }); });
    }
    // Samples a pixel: the colours of n x n points averaged, computed again.
    QMenu* samples = menu->addMenu(Tr("Manderu", "1 画素のサンプル"));
    samples->setObjectName(QStringLiteral("mnuSamples"));
    // The enabled states are those of the moment the menu opens. A calculation may start while it
    // is showing, and the form's setters then refuse by CheckNotCalculating.
    samples->setEnabled(!FForm->Calculating() && !FForm->TaskRunning());
    for (const int32_t n : {1, 2, 3, 4, 8}) {
        QAction* choice = samples->addAction(QStringLiteral("%1 × %1").arg(n));
        choice->setObjectName(QStringLiteral("actSamples%1").arg(n));
        choice->setCheckable(true);
        choice->setChecked(FForm->Image().Samples() == n);
        connect(choice, &QAction::triggered, form, [form, n] { Guarded([form, n] { form->ChooseSamples(n); }); });
    }
    QAction* video = menu->addAction(Tr("Manderu", "ズーム動画…"));
    video->setObjectName(QStringLiteral("actZoomVideo"));
    video->setEnabled(!FForm->Calculating() && !FForm->TaskRunning());
    connect(video, &QAction::triggered, form, [form] { Guarded([form] { form->StartZoomVideo(); }); });
    // The views the window has shown.
    menu->addSeparator();
    QAction* back = menu->addAction(Tr("Manderu", "戻る"));
    back->setObjectName(QStringLiteral("actBack"));
    back->setEnabled(form->Navigation()->CanGoBack());
    connect(back, &QAction::triggered, form, [form] { Guarded([form] { form->Navigation()->Back(); }); });
    QAction* forward = menu->addAction(Tr("Manderu", "進む"));
    forward->setObjectName(QStringLiteral("actForward"));
    forward->setEnabled(form->Navigation()->CanGoForward());
    connect(forward, &QAction::triggered, form, [form] { Guarded([form] { form->Navigation()->Forward(); }); });
    menu->popup(event->globalPos());
}

void TFractalPaintBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Posted, so that a creator can still switch painting off first.
    TfrmManderu* form = FForm;
    // With the form as context, a call still waiting when the form is destroyed is dropped.
    QMetaObject::invokeMethod(
        form, [form] { form->PaintBox1Paint(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- status bar

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setFixedHeight(TfrmManderu::kStatusHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < kPanels; ++i) {
        FPanels[i] = new QLabel(this);
        FPanels[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        FPanels[i]->setFrameShape(QFrame::Panel);
        FPanels[i]->setFrameShadow(QFrame::Sunken);
        layout->addWidget(FPanels[i]);
    }
    // Panel 0 is 100 pixels wide; the progress and the location share the
    // rest, however long their texts.
    FPanels[0]->setFixedWidth(100);
    // A label's size hint grows with its text. Ignored keeps a long centre from widening the
    // window, and equal stretch gives these panels equal shares.
    for (int i = 1; i < kPanels; ++i) {
        FPanels[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->setStretch(i, 1);
    }
}

QString TStatusBar::PanelText(int i) const { return FPanels[i]->text(); }
QString TStatusBar::PanelTip(int i) const { return FPanels[i]->toolTip(); }

void TStatusBar::SetPanelText(int i, const QString& text, const QString& tip)
{
    FPanels[i]->setText(text);
    // Texts wider than their panel stay readable as the panel's tip; a
    // deep centre's thousands of digits are broken into lines.
    QString full = tip.isEmpty() ? text : tip;
    constexpr int kLine = 100;
    // The step is one more than the line, to pass the break just inserted. 250 characters get
    // breaks at 100 and 201 and become lines of 100, 100 and 50; exactly 100 characters get none.
    for (qsizetype at = kLine; at < full.size(); at += kLine + 1) full.insert(at, QLatin1Char('\n'));
    FPanels[i]->setToolTip(full);
}

// ---------------------------------------------------------------- window

TfrmManderu::TfrmManderu(QObject* source) : TfrmManderu(source, QStringLiteral("frmManderu"), TViewKind::Manderu) {}

// FImage has to be declared before the fields set from it here, because members are initialised in
// the order of their declaration.
TfrmManderu::TfrmManderu(QObject* source, const QString& formName, TViewKind kind)
    : QWidget(nullptr),
      FImage(kind),
      FCalcWidth(FImage.Width()),
      FCalcHeight(FImage.Height()),
      FBottomLeft(FImage.View().BottomLeft),
      FBottomRight(FImage.View().BottomRight),
      FTopLeft(FImage.View().TopLeft),
      FRed(FImage.Channels().Red),
      FGreen(FImage.Channels().Green),
      FBlue(FImage.Channels().Blue),
      FMaxIter(FImage.MaxIter())
{
    Construct(source, formName);
}

// The order matters: the widgets and the navigation must exist before a name is set or a size
// applied. From a source window the new one takes the samples, size, thread count and colours, but
// not the view's corners.
void TfrmManderu::Construct(QObject* source, const QString& formName)
{
    setObjectName(UniqueFormName(formName));
    setFont(FormFont());
    TCalculation* calc = FImage.Calculation();
    connect(calc, &TCalculation::progressChanged, this,
            [this](const QString& text) { Guarded([&] { ShowThreadProgress(text); }); });
    connect(calc, &TCalculation::repaintRequested, this, [this] {
        Guarded([this] {
            // Levels fitted to the values that have arrived so far.
            if (FImage.Coloring().Mode == TLevelMode::Fit) FImage.RefitLevels();
            PaintBox1Paint();
        });
    });
    connect(calc, &TCalculation::finished, this, [this] { Guarded([this] { CalcThreadDone(); }); });
    connect(calc, &TCalculation::startFailed, this, [](const QString& message) { ShowError(message); });
    BuildForm();
    FNavigation = new TNavigation(this);
    AddChildForm(this);
    ShowChildForm(this);

    // SetBaseName returns early when the name is unchanged and then leaves this flag alone, so it
    // starts as taken. The loop tries the object's name, then the name with _1, _2 and so on until
    // NameInUse finds one free.
    FNameTaken = true;
    SetBaseName(objectName());
    for (int n = 1; FNameTaken; ++n) SetBaseName(objectName() + QLatin1Char('_') + QString::number(n));

    // A null source, or one that is not a fractal window, gives null here, and the window keeps
    // its defaults.
    if (auto* src = dynamic_cast<TfrmManderu*>(source)) {
        FImage.SetSamples(src->Image().Samples());
        SetCalcWidth(src->FCalcWidth);
        SetCalcHeight(src->FCalcHeight);
        SetThreadCount(src->FThreadCount);
        SetRed(src->FRed);
        SetGreen(src->FGreen);
        SetBlue(src->FBlue);
        SetColoring(src->Image().Coloring());
        SetImageSize(FCalcWidth, FCalcHeight);
    }
}

void TfrmManderu::BuildForm()
{
    // No minimum from the buttons: a window as narrow as its image restores
    // from maximised to that size, buttons clipped as in a normal window.
    setMinimumSize(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kPanelHeight);
    // Neighbours share a border line of one pixel: a button at 0 with width 57 covers 0 to 56, and
    // the next begins at 56. The rows do the same, 25 high but 24 apart.
    auto button = [this](const char* name, const QString& caption, int x, int y, int w, bool enabled) {
        QPushButton* b = MakeButton(Panel1, name, caption, QRect(x, y, w, 25));
        b->setEnabled(enabled);
        return b;
    };
    btnKakudai = button("btnKakudai", Tr("Manderu", "拡大"), 0, 0, 57, false);
    btnMig = button("btnMig", Tr("Manderu", "ジュリア集合へ移行"), 56, 0, 129, false);
    btnColoring = button("btnColoring", Tr("Manderu", "配色"), 0, 24, 57, true);
    // Of the buttons just the colouring starts enabled; saving waits for CalcThreadDone, when
    // there are finished values to write.
    btnSequence = button("btnSequence", Tr("Manderu", "連続拡大"), 56, 24, 73, false);
    btnSave = button("btnSave", Tr("Manderu", "ｾｰﾌﾞ"), 128, 24, 57, false);
    connect(btnKakudai, &QPushButton::clicked, this, [this] { Guarded([this] { btnKakudaiClick(); }); });
    connect(btnMig, &QPushButton::clicked, this, [this] { Guarded([this] { btnMigClick(); }); });
    connect(btnColoring, &QPushButton::clicked, this, [this] { Guarded([this] { btnColoringClick(); }); });
    connect(btnSequence, &QPushButton::clicked, this, [this] { Guarded([this] { btnSequenceClick(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveClick(); }); });
    layout->addWidget(Panel1);

    PaintBox1 = new TFractalPaintBox(this, nullptr);
    PaintBox1->SetImageSize(1200, 1200);
    ScrollBox1 = MakeScrollBox(this, PaintBox1, false);
    // The panel and the status bar have fixed heights, so the scroll box takes whatever height is
    // left.
    layout->addWidget(ScrollBox1, 1);

    StatusBar1 = new TStatusBar(this);
    layout->addWidget(StatusBar1);
}

TfrmManderu::~TfrmManderu()
{
    // The close protocol and the sub-window guard keep busy windows alive;
    // reaching here with threads would leave them writing freed memory.
    Q_ASSERT(FLife.MayDestroy());
}

// The new name is checked once, when it is set: a file or window that takes it later does not
// change FNameTaken.
void TfrmManderu::SetBaseName(const QString& s)
{
    if (s == FBaseName) return;
    FBaseName = s;
    FNameTaken = NameInUse(this, s);
    setWindowTitle(s);
}

// Guards the setters that change what the threads work on. They run on a copy of the view but
// store into the image's own cells, so a new size or corner in mid-run would part the values from
// the view they belong to. The reference phase counts as calculating too.
void TfrmManderu::CheckNotCalculating() const
{
    if (FLife.Calculating()) throw EFractalError(BusyMessage());
}

void TfrmManderu::SetCalcWidth(int32_t value)
{
    CheckNotCalculating();
    FImage.SetWidth(value);
}

void TfrmManderu::SetCalcHeight(int32_t value)
{
    CheckNotCalculating();
    FImage.SetHeight(value);
}

void TfrmManderu::SetThreadCount(int32_t value)
{
    CheckNotCalculating();
    FThreadCount = value;
}

void TfrmManderu::SetBottomLeft(TComplex corner)
{
    CheckNotCalculating();
    FImage.SetBottomLeft(corner);
}

void TfrmManderu::SetBottomRight(TComplex corner)
{
    CheckNotCalculating();
    FImage.SetBottomRight(corner);
}

void TfrmManderu::SetTopLeft(TComplex corner)
{
    CheckNotCalculating();
    FImage.SetTopLeft(corner);
}

// No check for a running calculation in the colour setters: colours are applied to stored values,
// and the threads do not read them.
void TfrmManderu::SetRed(const TColorChannel& channel)
{
    FImage.SetRed(channel);
    InvalidatePalette();
}

void TfrmManderu::SetGreen(const TColorChannel& channel)
{
    FImage.SetGreen(channel);
    InvalidatePalette();
}

void TfrmManderu::SetBlue(const TColorChannel& channel)
{
    FImage.SetBlue(channel);
    InvalidatePalette();
}

// Asks Qt for a repaint only. Bringing the picture itself to the new colours is the work of
// Recolour, which the caller has to see to.
void TfrmManderu::InvalidatePalette() { update(); }

long double TfrmManderu::GetValue(int32_t x, int32_t y) const { return FImage.Value(x, y); }

void TfrmManderu::SetValue(int32_t x, int32_t y, long double value) { FImage.SetValue(x, y, value); }

TComplex TfrmManderu::PixelToPlane(long double x, long double y) const { return FImage.PixelToPlane(x, y); }

// Overridden by the other kinds, so that a caller holding any fractal window gets a new one of the
// same class.
TfrmManderu* TfrmManderu::NewSameKind(QObject* source) { return new TfrmManderu(source); }

// Returns with the calculation under way, not done. A second call is ignored while bands run or a
// reference is being computed; the end arrives in CalcThreadDone.
void TfrmManderu::StartCalc()
{
    if (FImage.Running() || FReference) return;
    // Started once and not restarted, so that the rounds of one image are measured on the same
    // clock. FProgress takes its times in seconds.
    if (!FClock.isValid()) FClock.start();
    BeginImageRound(FProgress, FImage, FClock.elapsed() / 1000.0);
    // The view is final once its calculation starts.
    StatusBar1->SetPanelText(2, LocationText(), LocationTip());
    if (FImage.Deep()) {
        // The reference orbit first, on its own thread; the bands follow.
        auto* thread = new TReferenceThread(FImage.SampleDeepView(), FImage.SampleWidth(), FImage.SampleHeight(),
                                            FMaxIter, FImage.DeepFormula(), FImage.ContinuedReference());
        connect(thread, &TReferenceThread::stepped, this,
                [this, thread] { StatusBar1->SetPanelText(1, Tr("Manderu", "参照軌道 %1%").arg(thread->Percent())); });
        // Connected before Resume: a short orbit could otherwise end before anyone listens.
        connect(thread, &TWorkerThread::Ended, this, [this, thread] { Guarded([&] { ReferenceDone(thread); }); });
        // A thread that could not start will not report an end, so it is deleted here. FReference
        // is still null, and the window does not wait for it.
        if (!thread->Resume()) {
            delete thread;
            ShowError(Tr("Manderu", "システムが新しいスレッドを開始できないため、計算を始められませんでした"));
            return;
        }
        // From here to ReferenceDone a non-null FReference marks the reference phase, in which
        // FImage.Running() does not yet hold.
        FReference = thread;
        FLife.SetCalculating(true);
        return;
    }
    FImage.Start(FThreadCount, [this] { return NewCalcThread(); });
    // Taken from the image instead of set to true: if no thread could be started, the window stays
    // idle.
    FLife.SetCalculating(FImage.Running());
}

// The end of the reference phase, by success, failure or a stop. With a job and no stop the bands
// start; in the other cases this is already the end of the calculation and goes to CalcThreadDone,
// so that buttons, handler and a waiting close are served.
void TfrmManderu::ReferenceDone(TReferenceThread* thread)
{
    thread->Joined();
    const std::shared_ptr<const TDeepJob> job = thread->Job();
    const QString error = thread->Failure();
    // Deletion waits for the event loop, so Terminated() can still be read from the thread below.
    thread->deleteLater();
    // Cleared before anything that may lead to StartCalc, which does nothing while a reference is
    // set.
    FReference = nullptr;
    if (!error.isEmpty()) ShowError(error);
    if (job && !thread->Terminated()) {
        // A refusal (no memory for the smooth parts) ends the calculation
        // here like any other end, with its message.
        if (const QString refusal = ErrorOf([&] { FImage.StartDeep(FThreadCount, job); }); !refusal.isEmpty())
            ShowError(refusal);
        if (FImage.Running()) return;  // its end comes through the calculation
    }
    // Stopped before it began: the values are still those of the lower limit.
    FImage.KeepValuesLimit();
    CalcThreadDone();
}

// Covers both phases and does not wait: the window counts as calculating until the end has come
// through ReferenceDone or the finished signal.
void TfrmManderu::StopCalc()
{
    FImage.Stop();
    if (FReference) FReference->Terminate();
}

void TfrmManderu::SetDeepView(const TDeepView& view, int32_t maxIter, std::vector<int32_t> rounds)
{
    CheckNotCalculating();
    FImage.SetDeepView(view);
    FImage.SetDeepLimit(maxIter, std::move(rounds));
}

void TfrmManderu::SetPlainView(const TView& view)
{
    CheckNotCalculating();
    FImage.SetPlainView(view);
}

QString TfrmManderu::UnfaithfulNotice() { return Tr("Manderu", "80ビット精度の限界: 一部の点は不正確です"); }

// Goes through all the samples, so it is meant for the end of a calculation and not for each
// progress report. A cell of 0 counts as stopped.
QString TfrmManderu::DeepStatusText() const
{
    QString text = Tr("Manderu", "上限 %1").arg(FMaxIter);
    if (FImage.AutoLimit()) text += Tr("Manderu", "（自動）");
    // Pixels that never escaped: inside the set, or stopped by the limit.
    int64_t stopped = 0;
    const int64_t count = FImage.SampleCount();
    for (int64_t i = 0; i < count; ++i) stopped += FImage.Cells()[i] == 0 ? 1 : 0;
    // Rounded down, with an empty image giving 0 instead of a division by zero. 999 stopped of
    // 100000 make 0 percent, and the text then leaves the figure out.
    const int64_t percent = count > 0 ? stopped * 100 / count : 0;
    if (percent > 0) text += Tr("Manderu", "  上限で止まった点 %1%").arg(percent);
    return text;
}

// Measured against the default view of the same kind. The leading :: reaches the free function,
// which this member's name would otherwise hide.
QString TfrmManderu::MagnificationText() const
{
    const long double home = ViewWidth(TFractalImage::DefaultView(FImage.Kind()));
    return QString::fromStdString(::MagnificationText(Magnification(home, ViewWidth(FImage.View()))));
}

// x and y are in pixels and may be fractions. A deep view answers from its own centre, as the
// plain view's 80-bit corners could not tell its neighbouring pixels apart.
QString TfrmManderu::PointText(long double x, long double y) const
{
    if (const TDeepView* deep = FImage.DeepView())
        return QString::fromStdString(::PointText(*deep, FCalcWidth, FCalcHeight, x, y));
    return QString::fromStdString(::PointText(FImage.View(), FCalcWidth, FCalcHeight, x, y));
}

QString TfrmManderu::LocationText() const
{
    // The middle of the image in pixels, which falls between two of them for an even or odd size
    // alike by the same formula: 1200 gives 600, 1201 gives 600.5.
    const std::string centre = PointText(FCalcWidth * 0.5L, FCalcHeight * 0.5L).toStdString();
    return Tr("Manderu", "倍率 %1  中心 %2").arg(MagnificationText(), QString::fromStdString(ShortPointText(centre)));
}

QString TfrmManderu::LocationTip() const
{
    QString tip =
        Tr("Manderu", "倍率 %1  中心 %2").arg(MagnificationText(), PointText(FCalcWidth * 0.5L, FCalcHeight * 0.5L));
    if (const QString c = JuliaConstantText(); !c.isEmpty()) tip += Tr("Manderu", "\n定数 ") + c;
    return tip;
}

// Empty for the kinds without a constant, by which LocationTip knows to leave the line out.
QString TfrmManderu::JuliaConstantText() const
{
    if (!IsJuliaKind(FImage.Kind())) return {};
    const TComplex c = FImage.JuliaC();
    return QString::fromStdString(ComplexText(ShortestDecimal(c.Re), ShortestDecimal(c.Im)));
}

void TfrmManderu::RaiseLimit()
{
    CheckNotCalculating();
    if (!FImage.Deep()) return;
    // Doubled in 64 bits and capped before it is narrowed: 1500000000 doubled is 3000000000, more
    // than an int32_t can hold.
    const int32_t limit = int32_t(std::min<int64_t>(int64_t(FMaxIter) * 2, kMaxDeepIter));
    // Refused before any work: the window keeps its limit and its image.
    if (const QString refusal = DeepMemoryRefusal(limit, IsJuliaKind(FImage.Kind())); !refusal.isEmpty()) {
        ShowError(refusal);
        return;
    }
    FImage.SetFixedMaxIter(limit);
    StartCalc();
}

// Reached from the finished signal and from ReferenceDone. While rounds with a rising limit follow
// each other the window stays calculating and the handler is not called; it hears of the last
// round alone.
void TfrmManderu::CalcThreadDone()
{
    // A limit that finds itself goes on with the pixels left at the limit;
    // a stopped run leaves none to go on with.
    if (const int32_t next = FImage.NextAutoLimit(); next > 0 && !FLife.CloseWhenIdle()) {
        FImage.SetFixedMaxIter(next);
        StartCalc();
        // If the next round could not start, the window goes on below and ends with the values it
        // has.
        if (FImage.Running() || FReference) return;
    }
    // Before the handler runs, because a handler that sets a new view or size would be refused by
    // CheckNotCalculating.
    FLife.SetCalculating(false);
    btnSave->setEnabled(true);
    if (FImage.Deep()) {
        StatusBar1->SetPanelText(1, DeepStatusText());
    } else {
        // The threads' progress gives way to what the finished image is.
        StatusBar1->SetPanelText(1, BeyondFaithful80(FImage.View(), FCalcWidth) ? UnfaithfulNotice() : QString());
    }
    if (FOnCalcDone) {
        const TCalcDoneHandler onDone = FOnCalcDone;  // the handler may clear the field
        // Its failure is reported here, and the rest of this handler still runs.
        Guarded([&] { onDone(this); });
    }
    // Asked after the handler, which may have removed itself and so ended the feeding state. A
    // window about to close does not tell its navigation.
    if (FLife.ShouldCloseNow()) Close();
    else FNavigation->CalculationEnded();
}

void TfrmManderu::keyPressEvent(QKeyEvent* event)
{
    // Stays false if the navigation throws, and the key then goes on to QWidget like one it had no
    // use for.
    bool taken = false;
    Guarded([&] { taken = FNavigation->Key(*event); });
    if (taken) event->accept();
    else QWidget::keyPressEvent(event);
}

// The owner is kept merely to be compared in ClearOnCalcDone. Setting or clearing the handler goes
// through here, so FLife's feeding state agrees with whether there is one.
void TfrmManderu::SetOnCalcDone(TCalcDoneHandler handler, const QObject* owner)
{
    FOnCalcDone = std::move(handler);
    FOnCalcDoneOwner = FOnCalcDone ? owner : nullptr;
    FLife.SetFeeding(bool(FOnCalcDone));
}

// Does nothing for anyone but the present owner, so a late call from an earlier one does not
// remove its successor's handler.
void TfrmManderu::ClearOnCalcDone(const QObject* owner)
{
    if (FOnCalcDone && FOnCalcDoneOwner == owner) SetOnCalcDone(nullptr);
}

void TfrmManderu::ShowThreadProgress(const QString& text)
{
    // The whole image's figure, then the design's per-thread one.
    const TImageProgressFigure f = FProgress.At(FImage.Calculation()->Percent() / 100.0, FClock.elapsed() / 1000.0);
    const QString line = ImageProgressText(f) + QStringLiteral("  ") + text;
    StatusBar1->SetPanelText(1, line, line);
}

// ---------------------------------------------------------------- closing

bool TfrmManderu::Close()
{
    if (FLife.Accepted()) return true;  // already on its way out
    return CloseChildForm(this);
}

// FLife decides and this carries it out. If the close has to wait for a calculation, StopCalc is
// called here and CalcThreadDone closes the window when ShouldCloseNow says so.
void TfrmManderu::FormCloseQuery(bool& canClose)
{
    // Decide and act first; the warning comes after, from the event loop.
    const TCloseAnswer answer = FLife.AskClose();
    canClose = answer.CanClose;
    if (answer.StopCalc) StopCalc();
    if (answer.StopPaint && FPaintThread) FPaintThread->Terminate();
    if (answer.WarnFeeding)
        ShowWarning(Tr("Manderu", "連続拡大の途中です、このウインドウは閉じることができません"), Tr("Manderu", "警告"));
}

// With a task running the answer is no for now, but the close is remembered: TaskEnded calls Close
// again once the task is over.
bool TfrmManderu::CloseQuery()
{
    if (FLife.Accepted()) return true;
    if (TaskRunning()) {
        // The frame has asked the user already: cancelled, the window goes
        // once the work has stopped.
        FCloseConfirmed = true;
        // Both flags are set before Cancel: if the task ended within that call, TaskEnded would
        // otherwise find no close waiting.
        FCloseWhenTaskEnds = true;
        FTask->Cancel();
        return false;
    }
    bool canClose = true;
    FormCloseQuery(canClose);
    return canClose;
}

// Three cases with a running task: confirmed, it is cancelled and the close follows its end; not
// yet asked, the question is posted; already posted, the request is just ignored. Without a task
// FLife decides, unless the close was accepted before.
void TfrmManderu::closeEvent(QCloseEvent* event)
{
    if (TaskRunning()) {
        // Nothing goes without a question, asked once this request has
        // been handled; once agreed, the work stops and the window follows.
        event->ignore();
        if (FCloseConfirmed) {
            FCloseWhenTaskEnds = true;
            FTask->Cancel();
        } else if (!FCloseAsked) {
            // Held until AskCloseTask begins, so repeated requests in between lead to a single
            // question.
            FCloseAsked = true;
            RunInOutermostLoop(this, [this] { AskCloseTask(); });
        }
        return;
    }
    bool canClose = true;
    if (!FLife.Accepted()) FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    // From here on Close and CloseQuery answer true without asking again.
    FLife.Accept();
}

// An empty string means the window may be destroyed.
QString TfrmManderu::DestroyRefusal() const
{
    if (FLife.Calculating()) return Tr("Manderu", "計算中です。ウインドウを閉じてはいけません");
    if (FLife.Painting()) return Tr("Manderu", "再描画中です。ウインドウを閉じてはいけません");
    return QString();
}

// Destroys the window without the close questions, so it throws where threads are still at work.
// The widget around it, if there is one, is deleted and takes this one along; deleteLater leaves
// both valid for the callers still on the stack.
void TfrmManderu::Release()
{
    if (const QString refusal = DestroyRefusal(); !refusal.isEmpty()) throw EFractalError(refusal);
    FLife.Accept();
    if (QWidget* sub = parentWidget()) sub->deleteLater();
    else deleteLater();
}

// ---------------------------------------------------------------- sequence

// ---------------------------------------------------------------- threads

TManderuThread* TfrmManderu::NewCalcThread() { return NewKindThread(FImage.Kind()); }

void TfrmManderu::SetSequenceStarter(std::function<void(TfrmManderu*)> starter)
{
    g_sequenceStarter = std::move(starter);
}

void TfrmManderu::btnSequenceClick()
{
    if (g_sequenceStarter) g_sequenceStarter(this);
}

void TfrmManderu::SetZoomVideoStarter(std::function<void(TfrmManderu*)> starter)
{
    g_zoomVideoStarter = std::move(starter);
}

void TfrmManderu::StartZoomVideo()
{
    if (g_zoomVideoStarter) g_zoomVideoStarter(this);
}

void TfrmManderu::AttachTask(TWindowTask* task)
{
    FTask = task;
    connect(task, &TWindowTask::ended, this, &TfrmManderu::TaskEnded);
}

bool TfrmManderu::TaskRunning() const { return FTask && FTask->Running(); }

// Matters when a close was put off for the task; otherwise its end changes nothing here.
void TfrmManderu::TaskEnded()
{
    if (!FCloseWhenTaskEnds) return;
    // Reset first, so that the end of some later task does not close the window.
    FCloseWhenTaskEnds = false;
    // Posted: the task is still inside its signal.
    QMetaObject::invokeMethod(
        this, [this] { Close(); }, Qt::QueuedConnection);
}

void TfrmManderu::AskCloseTask()
{
    // Reset before asking: after a cancelled question the next close request can ask again.
    FCloseAsked = false;
    if (!TaskRunning()) {
        Close();  // ended meanwhile: nothing to lose any more
        return;
    }
    // The question runs an event loop in which the window may be deleted; after it no member may
    // be touched until this has been checked.
    const QPointer<TfrmManderu> alive(this);
    const int answer =
        AskQuestion(this, QStringLiteral("CloseVideoBox"), Tr("Manderu", "ズーム動画"),
                    Tr("Manderu", "%1 はズーム動画を書き出しています。閉じると書き出しを取り消します。").arg(FBaseName),
                    {Tr("Manderu", "閉じる"), Tr("Manderu", "キャンセル")});
    // Answer 0 is the first button, the one that closes. Anything else leaves the task running.
    if (!alive || answer != 0) return;
    FCloseConfirmed = true;
    Close();
}

void TfrmManderu::btnColoringClick()
{
    // Copies by value: the preview changes the window's own channels while the dialog is open, and
    // these are what a cancel goes back to.
    const TColorChannel red0 = FRed, green0 = FGreen, blue0 = FBlue;
    const TColoring coloring0 = FImage.Coloring();
    TColorChannel red = FRed, green = FGreen, blue = FBlue;
    TColoring coloring = coloring0;
    // The window may close itself (a close that waited for its threads)
    // while the modal dialog runs its own event loop.
    const QPointer<TfrmManderu> alive(this);
    // The image follows every change while the dialog is open.
    auto preview = [alive](const TColorChannel& r, const TColorChannel& g, const TColorChannel& b, const TColoring& c) {
        if (!alive) return;
        alive->SetRed(r);
        alive->SetGreen(g);
        alive->SetBlue(b);
        alive->SetColoring(c);
        alive->ScheduleRecolour();
    };
    // Without a dialog the result is 0, which is treated like a cancel.
    const int result = frmColorDialog ? frmColorDialog->Execute(red, green, blue, coloring, preview) : 0;
    if (!alive) return;
    // OK keeps the dialog's channels; anything else puts the window's back.
    SetRed(result == 1 ? red : red0);
    SetGreen(result == 1 ? green : green0);
    SetBlue(result == 1 ? blue : blue0);
    SetColoring(result == 1 ? coloring : coloring0);
    // Smooth counts or distance estimates asked for and not yet computed:
    // the image is computed again.
    const bool missing =
        (FImage.Coloring().Smooth && !FImage.HasSmooth()) || (FImage.Coloring().Shading.Any() && !FImage.HasDistance());
    // Started before Recolour, which then finds the window calculating and leaves the drawing to
    // the paint pass. A window that has no values yet, or is already calculating, is not started.
    if (missing && !FLife.Calculating() && FImage.Cells()) StartCalc();
    Recolour();
    PaintBox1Paint();
}

void TfrmManderu::SetColoring(const TColoring& coloring)
{
    FImage.SetColoring(coloring);
    InvalidatePalette();
}

void TfrmManderu::SetAutoLimit(bool on) { FImage.SetAutoLimit(on); }

void TfrmManderu::SetSamples(int32_t n)
{
    CheckNotCalculating();
    FImage.SetSamples(n);
}

void TfrmManderu::ChooseSamples(int32_t n)
{
    if (n == FImage.Samples()) return;
    // Asked with the new number before it is set, so a refusal leaves samples and image as they
    // were. The cost grows with the square: 8 means 64 points for a pixel.
    if (const QString refusal = FrameMemoryRefusal(FCalcWidth, FCalcHeight, 0, false, FImage.Coloring().Smooth, n);
        !refusal.isEmpty()) {
        ShowError(refusal);
        return;
    }
    SetSamples(n);
    StartCalc();
}

// Used by the colour dialog's preview, where four setters and a fast hand may ask many times in
// one turn.
void TfrmManderu::ScheduleRecolour()
{
    // Several changes in one turn of the loop are drawn once.
    if (FRecolourPosted) return;
    FRecolourPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before drawing, so that a change made during Recolour can post the next one.
            FRecolourPosted = false;
            Recolour();
        },
        Qt::QueuedConnection);
}

// Redraws from the stored values without computing any. It does nothing before there are values,
// while painting is switched off or when FLife forbids it.
void TfrmManderu::Recolour()
{
    if (!FImage.Cells() || !FPaintEnabled || !FLife.MayPaint()) return;
    // While values still arrive, or a pass is under way, the pass does it.
    if (FPaintThread || FLife.Calculating()) {
        PaintBox1Paint();
        return;
    }
    ShowRows(0, FCalcHeight);
}

// The client area also holds the panel and the status bar, whose heights are added so that w x h
// remains for the scroll box.
void TfrmManderu::SetImageSize(int w, int h)
{
    SetClientSize(this, w, h + kStatusHeight + kPanelHeight);
    PaintBox1->SetImageSize(w, h);
}
