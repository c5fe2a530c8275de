#pragma once
// Where a new child window goes once its real size is known: the frame's
// area places a window at the size it has when it is added, and windows get
// their size only after that, so they could open partly out of sight.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The top left corner for a window of the given size. Where it stands now
// is kept when the window lies inside the visible rectangle. Otherwise it
// goes to the place inside that overlaps the other windows least, the
// highest and then leftmost of equal ones; the places tried are the
// visible rectangle's edges and the edges of the others. A window larger
// than the visible rectangle shows its top left part.
QPoint PlaceInside(const QRect& visible, const QSize& size, const QPoint& now, const QList<QRect>& others);
