#pragma once
// A window's own way through its views: the wheel and the + and - keys zoom
// its view in place, a drag with the middle button pans it, and every view
// it has shown is kept, so that Alt+Left and Alt+Right (the mouse's back
// and forward buttons, the image menu's 戻る and 進む) go back and forth.
// The old picture, moved as the view moved, shows until the new one is
// computed; a move asked for while the window computes stops that
// calculation and goes once it has ended.

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QTransform>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/ColorLevel.h"
#include "image/ViewDepth.h"

class QKeyEvent;
class TfrmManderu;

class TNavigation : public QObject {
    Q_OBJECT
public:
    explicit TNavigation(TfrmManderu* window);

    // Alt+Left, Alt+Right, + and -: true when the key was one of them.
    bool Key(const QKeyEvent& event);

    // A wheel turned by `angle` eighths of a degree over pixel position `at`:
    // each 120 (a notch; a touchpad's small steps add up) zooms in by 2
    // (positive) or out.
    void Wheel(QPointF at, int angle);
    // The view scaled by `factor` (< 1: in) about pixel position `at`, which
    // stays under it.
    void ZoomAbout(QPointF at, long double factor);
    void ZoomAboutCentre(long double factor);
    // A middle-button drag: the picture follows the pointer, the view moves
    // when the button is let go.
    void PanStart(QPoint at);
    void PanMove(QPoint at);
    void PanEnd(QPoint at);
    bool Panning() const { return FPanning; }

    void Back();
    void Forward();
    bool CanGoBack() const { return !FBack.empty() && Free(); }
    bool CanGoForward() const { return !FForward.empty() && Free(); }

    // The window's calculation has ended: a move waiting for it goes now,
    // else the picture shown meanwhile gives way to the image.
    void CalculationEnded();
    // What the image shows instead of its own picture while a move's view
    // is computed; null when nothing.
    const QImage& Preview() const { return FPreview; }

    // The pictures the history keeps at most, in bytes (older ones are
    // computed again when gone back to).
    static constexpr qsizetype kPictureBudget = qsizetype(64) << 20;

private:
    // A view shown, as the window would compute it again.
    struct TPlace {
        TAnyView View;
        std::vector<int32_t> Rounds;
        bool AutoLimit = false;
        TColoring Coloring;
        QImage Picture;  // as it was shown, or null where dropped
    };
    // Whether the window may move now (not feeding a sequence, no task).
    bool Free() const;
    // Where the window is, with its picture when asked and finished.
    TPlace Here(bool picture = true) const;
    void Move(long double x, long double y, long double factor, long double dx, long double dy, const QImage& preview);
    void Go(TPlace place);
    // To the newest place of `from`, where the window is going to `to`.
    void Step(std::vector<TPlace>& from, std::vector<TPlace>& to);
    void Apply();
    void KeepPictures();
    // The picture shown now: the preview while there is one, else the image.
    QImage Shown() const;
    // A picture moved as the view moves, the window's colour where it left.
    QImage Moved(const QImage& picture, const QTransform& move) const;
    // Back to the image's own picture, unless a move is still to show.
    void DropPreviewIfIdle();

    TfrmManderu* FWindow;
    std::vector<TPlace> FBack, FForward;
    std::optional<TPlace> FPending;
    QImage FPreview;
    int FWheel = 0;
    bool FPanning = false;
    QPoint FPanFrom;
    QImage FPanPicture;
};
