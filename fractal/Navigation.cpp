/*
 * Moves a fractal window's view in place and keeps the places it left, for going back and forward.
 * Wheel, key and drag input ends in Move, which computes the next view and passes it to Go, while
 * Back and Forward run through Step. Both routes put the target in FPending and call Apply, which
 * either stops a running calculation or loads the target and starts computing. CalculationEnded
 * has to follow the end of a calculation: it applies a waiting move, or takes away the preview
 * that covered the image.
 */
#include "fractal/Navigation.h"

#include <QKeyEvent>
#include <QPainter>

#include "fractal/Manderu.h"
#include "image/DeepJobBudget.h"
#include "image/KindThreads.h"
#include "widgets/Errors.h"

TNavigation::TNavigation(TfrmManderu* window) : QObject(window), FWindow(window) {}

bool TNavigation::Key(const QKeyEvent& event)
{
    // Shift and the keypad flag are masked out, so + counts whether typed with Shift or on the
    // keypad. With Ctrl held the key is left to the caller.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (event.key()) {
    case Qt::Key_Left:
        if (mods != Qt::AltModifier) return false;
        Back();
        return true;
    case Qt::Key_Right:
        if (mods != Qt::AltModifier) return false;
        Forward();
        return true;
    case Qt::Key_Plus:
        if (mods != Qt::NoModifier) return false;
        ZoomAboutCentre(0.5L);
        return true;
    case Qt::Key_Minus:
        if (mods != Qt::NoModifier) return false;
        ZoomAboutCentre(2.0L);
        return true;
    default: return false;
    }
}

bool TNavigation::Free() const
{
    // A running calculation does not block a move, since Apply stops it first; a window waiting to
    // close does.
    return !FWindow->FeedsSequence() && !FWindow->TaskRunning() && FWindow->PaintEnabled() && !FWindow->CloseWhenIdle();
}

// The picture is a deep copy, so later painting in the paint box cannot change the history. It
// serves only as a preview: Apply computes the view again in either case.
TNavigation::TPlace TNavigation::Here(bool picture) const
{
    const TFractalImage& image = FWindow->Image();
    TPlace place;
    if (image.Deep()) {
        place.View = TAnyView{true, image.View(), *image.DeepView(), image.MaxIter()};
        place.Rounds = image.LimitRounds();
        place.AutoLimit = image.AutoLimit();
    } else {
        place.View = TAnyView{false, image.View(), {}, 0};
    }
    place.Coloring = image.Coloring();
    // Only a finished picture is the view's own.
    if (picture && !FWindow->Calculating() && FPreview.isNull()) place.Picture = FWindow->PaintBox1->Image().copy();
    return place;
}

QImage TNavigation::Shown() const { return FPreview.isNull() ? FWindow->PaintBox1->Image() : FPreview; }

QImage TNavigation::Moved(const QImage& picture, const QTransform& move) const
{
    QImage moved(picture.size(), QImage::Format_RGB32);
    moved.fill(FWindow->PaintBox1->palette().color(QPalette::Window));
    QPainter painter(&moved);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(move);
    painter.drawImage(0, 0, picture);
    return moved;
}

void TNavigation::DropPreviewIfIdle()
{
    // With a move waiting or a calculation running the preview stays, and CalculationEnded clears
    // it later.
    if (!FPending && !FWindow->Calculating()) FPreview = QImage();
    FWindow->PaintBox1->update();
}

void TNavigation::Wheel(QPointF at, int angle)
{
    // Three steps of 50 make 150: one zoom in, and 30 is kept for the next event.
    FWheel += angle;
    while (FWheel >= 120) {
        // Taken off before the zoom, so that a notch whose zoom throws is not tried again.
        FWheel -= 120;
        ZoomAbout(at, 0.5L);
    }
    while (FWheel <= -120) {
        FWheel += 120;
        ZoomAbout(at, 2.0L);
    }
}

void TNavigation::ZoomAbout(QPointF at, long double factor)
{
    if (!Free()) return;
    // The old picture, scaled about the point as the view is.
    const double scale = double(1.0L / factor);
    // Applied left to right: the point goes to the origin, the picture is scaled, the point goes
    // back. With factor 0.5 the scale is 2, so about x = 100 pixel 110 lands on 120 and 100 stays.
    const QTransform about = QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(scale, scale) *
                             QTransform::fromTranslate(at.x(), at.y());
    Move(at.x(), at.y(), factor, 0.0L, 0.0L, Moved(Shown(), about));
}

void TNavigation::ZoomAboutCentre(long double factor)
{
    ZoomAbout(QPointF(FWindow->FCalcWidth / 2.0, FWindow->FCalcHeight / 2.0), factor);
}

void TNavigation::PanStart(QPoint at)
{
    if (!Free()) return;
    FPanning = true;
    FPanFrom = at;
    FPanPicture = Shown();
}

void TNavigation::PanMove(QPoint at)
{
    if (!FPanning) return;
    const QPoint d = at - FPanFrom;
    // Each step shifts the picture taken at the start by the whole distance, so parts dragged out
    // of sight return when the pointer does.
    FPreview = Moved(FPanPicture, QTransform::fromTranslate(d.x(), d.y()));
    FWindow->PaintBox1->update();
}

void TNavigation::PanEnd(QPoint at)
{
    if (!FPanning) return;
    FPanning = false;
    const QPoint d = at - FPanFrom;
    if (d.isNull()) {
        // Nothing moved: the picture the window had.
        DropPreviewIfIdle();
        return;
    }
    PanMove(at);
    Move(0.0L, 0.0L, 1.0L, d.x(), d.y(), FPreview);
}

// Starting from the waiting move lets quick input add up: two notches in during one calculation
// give a quarter of the view's width, not half.
void TNavigation::Move(long double x, long double y, long double factor, long double dx, long double dy,
                       const QImage& preview)
{
    // From where the window is going; its picture is not needed here.
    const TPlace from = FPending ? *FPending : Here(false);
    const TFractalImage& image = FWindow->Image();
    // A deeper view starts with this one's limit, as the zoom's window does
    // (a move still waiting has its own).
    const int32_t limit = FPending && from.View.Deep ? from.View.MaxIter : image.LimitForDeeper();
    TAnyView out;
    std::string error;
    if (!MovedView(image.Kind(), from.View.View, from.View.Deep ? &from.View.DeepView : nullptr, limit,
                   FWindow->FCalcWidth, FWindow->FCalcHeight, x, y, factor, dx, dy, out, error)) {
        // Neither the history nor FPending has been touched yet, so a move already waiting still
        // goes ahead.
        DropPreviewIfIdle();
        throw EFractalError(QString::fromStdString(error));
    }
    TPlace next;
    next.View = std::move(out);
    next.Coloring = from.Coloring;
    next.AutoLimit = from.AutoLimit;
    if (next.View.Deep && !from.View.Deep) {
        // Past the wall, as the zoom's window: what deep views need, unless
        // the colours were chosen, and a limit that finds itself.
        if (from.Coloring == TColoring{}) next.Coloring = kDeepColoring;
        next.AutoLimit = true;
    }
    FPreview = preview;
    FWindow->PaintBox1->update();
    Go(std::move(next));
}

// If A is computing and the user moves to B and then to C, only A enters FBack, and Back from C
// leads to A.
void TNavigation::Go(TPlace place)
{
    // A move not shown yet is replaced, not remembered.
    if (!FPending) FBack.push_back(Here());
    FForward.clear();
    FPending = std::move(place);
    KeepPictures();
    Apply();
}

void TNavigation::Back()
{
    if (CanGoBack()) Step(FBack, FForward);
}

void TNavigation::Forward()
{
    if (CanGoForward()) Step(FForward, FBack);
}

// `from` must not be empty; Back and Forward check that first. A move still waiting goes into `to`
// in place of the window's own view, so it can be reached again.
void TNavigation::Step(std::vector<TPlace>& from, std::vector<TPlace>& to)
{
    to.push_back(FPending ? std::move(*FPending) : Here());
    FPending = std::move(from.back());
    from.pop_back();
    if (!FPending->Picture.isNull()) FPreview = FPending->Picture;
    FWindow->PaintBox1->update();
    Apply();
}

void TNavigation::KeepPictures()
{
    // The newest pictures within the budget; older places are computed again.
    qsizetype bytes = 0;
    // `bytes` runs on across both lists, so the forward places get what the back places leave. At
    // 4,000,000 bytes a picture 16 fit, and the 17th and those after it lose theirs but keep their
    // views.
    auto keep = [&](std::vector<TPlace>& places) {
        for (auto it = places.rbegin(); it != places.rend(); ++it) {
            bytes += it->Picture.sizeInBytes();
            if (bytes > kPictureBudget) it->Picture = QImage();
        }
    };
    keep(FBack);
    keep(FForward);
}

void TNavigation::Apply()
{
    if (!FPending) return;
    if (FWindow->Calculating()) {
        // The move goes once the calculation has stopped.
        FWindow->StopCalc();
        // FPending stays set, which brings CalculationEnded back here.
        return;
    }
    TPlace place = std::move(*FPending);
    // Cleared before the start below, or CalculationEnded would apply the same move again.
    FPending.reset();
    const TAnyView& v = place.View;
    if (v.Deep) {
        if (const QString refusal = DeepMemoryRefusal(v.MaxIter, IsJuliaKind(FWindow->Image().Kind()));
            !refusal.isEmpty()) {
            // Nothing has been set in the window yet, so it keeps its view and only the preview
            // goes.
            FPreview = QImage();
            FWindow->PaintBox1->update();
            throw EFractalError(refusal);
        }
        FWindow->SetDeepView(v.DeepView, v.MaxIter, place.Rounds);
        FWindow->SetAutoLimit(place.AutoLimit);
    } else if (FWindow->Deep()) {
        FWindow->SetPlainView(v.View);
    } else {
        FWindow->SetBottomLeft(v.View.BottomLeft);
        FWindow->SetBottomRight(v.View.BottomRight);
        FWindow->SetTopLeft(v.View.TopLeft);
    }
    FWindow->SetColoring(place.Coloring);
    FWindow->ForgetSelection();
    FWindow->StartCalc();
    // When the start left nothing running, the end is handled here, or the preview would stay over
    // the image.
    if (!FWindow->Calculating()) CalculationEnded();
}

void TNavigation::CalculationEnded()
{
    if (FPending) {
        Apply();
        return;
    }
    // During a drag the preview is the dragged picture; PanEnd decides what becomes of it.
    if (FPanning) return;
    FPreview = QImage();
    FWindow->PaintBox1->update();
}
