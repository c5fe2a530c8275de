#pragma once
// The frame's window commands, offered by a context menu on the empty part
// of its client area and on its toolbar: tile, cascade, and every open
// window by caption.

class QMdiArea;
class QMenu;
class QPoint;
class QWidget;

// A menu for area: "並べて表示", "重ねて表示", then the windows in the order
// they were opened (an image with its magnification), the active one
// checked; choosing one activates it. The menu deletes itself once closed.
QMenu* MakeWindowMenu(QMdiArea* area, QWidget* parent);

// 重ねて表示: every window at its own size, stepped down and right, the
// active one on top.
void CascadeKeepingSizes(QMdiArea* area);

// Right clicks on the area's empty part pop the menu up; those on a window
// are left to the window.
void InstallWindowMenu(QMdiArea* area);
