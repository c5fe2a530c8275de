// Selection square, pointer position and zoom of the fractal window.
#include <QPainter>
#include <QPushButton>

#include "core/SequenceMath.h"
#include "fractal/Manderu.h"
#include "image/KindThreads.h"
#include "image/ViewDepth.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

void TfrmManderu::UpdateSelectionArea()
{
    // The square is an overlay of the paint box; a repaint shows it anew.
    PaintBox1->update();
}

void TfrmManderu::SetSelX(long double v)
{
    FSelX = v;
    UpdateSelectionArea();
}

void TfrmManderu::SetSelY(long double v)
{
    FSelY = v;
    UpdateSelectionArea();
}

void TfrmManderu::SetSelSize(long double v)
{
    FSelSize = v;
    UpdateSelectionArea();
}

void TfrmManderu::SetSelAngle(long double v)
{
    FSelAngle = v;
    UpdateSelectionArea();
}

namespace {
QPoint TruncPoint(TPointL p)
{
    auto clampTrunc = [](long double v) {
        const long double t = std::trunc(v);
        if (!(t > -1e9L)) return -1000000000;
        if (!(t < 1e9L)) return 1000000000;
        return static_cast<int>(t);
    };
    return QPoint(clampTrunc(p.X), clampTrunc(p.Y));
}
}  // namespace

void TfrmManderu::DrawSelection(QPainter& painter) const
{
    if (FSelSize < 0.0L) return;
    const TSelection s = Selection();
    const QPoint bl = TruncPoint(SelBottomLeft(s));
    const QPoint br = TruncPoint(SelBottomRight(s));
    const QPoint tl = TruncPoint(SelTopLeft(s));
    const QPoint tr = TruncPoint(SelTopRight(s));
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    // Wide sides become the zoomed view's left and top edges.
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolyline(QList<QPoint>{bl, tl, tr});
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolyline(QList<QPoint>{tr, br, bl});
    painter.restore();
}

void TfrmManderu::PaintBox1MouseDown(Qt::MouseButtons buttons, int x, int y)
{
    if (!(buttons & Qt::LeftButton)) return;
    SetSelX(x);
    SetSelY(y);
    SetSelAngle(0.0L);
    SetSelSize(0.0L);
}

void TfrmManderu::PaintBox1MouseMove(Qt::MouseButtons buttons, int x, int y)
{
    const TComplex p = Image().PlanePoint(x, y);
    StatusBar1->SetPanelText(0, QString::asprintf("r:%.2Lg i:%.2Lg", p.Re, p.Im), PointText(x, y));
    if (FSelSize >= 0.0L && (buttons & Qt::LeftButton)) {
        const long double dx = static_cast<long double>(x) - FSelX;
        const long double dy = static_cast<long double>(y) - FSelY;
        SetSelSize(std::fabs(dx));
        SetSelAngle(DragAngle(dx, dy, FSelSize));
    }
}

void TfrmManderu::PaintBox1MouseUp(Qt::MouseButtons buttons, int x, int y)
{
    PaintBox1MouseMove(buttons, x, y);
    btnKakudai->setEnabled(true);
    btnMig->setEnabled(true);
    btnSequence->setEnabled(true);
}

void TfrmManderu::RestoreSelection(const TSelection& s)
{
    SetSelX(s.X);
    SetSelY(s.Y);
    SetSelSize(s.Size);
    SetSelAngle(s.Angle);
    btnKakudai->setEnabled(true);
    btnMig->setEnabled(true);
    btnSequence->setEnabled(true);
}

void TfrmManderu::ForgetSelection()
{
    SetSelX(-1.0L);
    SetSelY(-1.0L);
    SetSelSize(-1.0L);
    SetSelAngle(0.0L);
    btnKakudai->setEnabled(false);
    btnMig->setEnabled(false);
    btnSequence->setEnabled(false);
}

void TfrmManderu::btnKakudaiClick()
{
    if (FSelSize <= 0.0L) return;
    // Past the 80-bit wall (or already beyond it) the new window is deep;
    // it starts with this window's limit, or the one before a doubling that
    // did not pay (a Julia window keeps its constant).
    TAnyView next;
    std::string error;
    if (!ZoomedView(Image().Kind(), View(), Image().DeepView(), Image().LimitForDeeper(), FCalcWidth, FCalcHeight,
                    Selection(), next, error))
        throw EFractalError(QString::fromStdString(error));  // nothing opened
    TfrmManderu* w = NewSameKind(this);
    if (next.Deep) {
        w->SetDeepView(next.DeepView, next.MaxIter);
        // Past the wall the new window starts with what deep views need,
        // unless this one's colours were chosen; deeper, it keeps this
        // window's way of finding its limit.
        if (!Deep() && Image().Coloring() == TColoring{}) w->SetColoring(kDeepColoring);
        w->SetAutoLimit(Deep() ? Image().AutoLimit() : true);
    } else {
        w->SetBottomLeft(next.View.BottomLeft);
        w->SetBottomRight(next.View.BottomRight);
        w->SetTopLeft(next.View.TopLeft);
    }
    w->StartCalc();
    ActivateChildForm(w);
}
