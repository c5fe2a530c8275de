#pragma once
// Form plumbing shared by every window: the frame's MDI area, unique form
// names, dialog set-up and the base-name interface of child windows.

#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPoint>
#include <QRect>
#include <QString>

class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The frame registers its MDI area here; child windows are added to it.
void SetMdiHost(QMdiArea* area);
QMdiArea* MdiHost();

// The child forms, most recently focused first: every one that exists, a
// form whose close went through included until it is gone.
QList<QWidget*> ChildForms();

// Adds a form to the MDI area as a sub-window that deletes itself on close.
QMdiSubWindow* AddChildForm(QWidget* form);

// Shows a child form; while another child is maximised it opens maximised
// too, as multiple-document windows do.
void ShowChildForm(QWidget* form);

// Makes a child form the active window: a window the user opened is the one
// his keys (Esc, Ctrl+S, Ctrl+F4) reach next.
void ActivateChildForm(QWidget* form);

// Keeps the active child active while windows the user did not ask for
// (a sequence's frames) come and go.
class TKeepActiveChild {
public:
    TKeepActiveChild();
    ~TKeepActiveChild();
    TKeepActiveChild(const TKeepActiveChild&) = delete;
    TKeepActiveChild& operator=(const TKeepActiveChild&) = delete;

private:
    QPointer<QMdiSubWindow> FActive;
};

// Resizes the form (and its sub-window) so that its client area is w x h;
// a maximised child keeps that as the size it is restored to.
void SetClientSize(QWidget* form, int w, int h);

// Closes a child form through its sub-window and tells whether the close
// went through. A form whose close is refused, or still being decided (a
// warning box open in its close query), stays open.
bool CloseChildForm(QWidget* form);

// The design name made unique among open forms, compared without case:
// name, name_1, name_2, ...
QString UniqueFormName(const QString& designName);

// Child windows of the frame (fractal and sequence windows): a base name,
// a close query that only asks, and whether a close has gone through.
class IChildForm {
public:
    virtual ~IChildForm() = default;
    virtual QString BaseName() const = 0;
    virtual bool CloseQuery() = 0;
    virtual bool CloseAccepted() const = 0;
    // What would be lost if the window closed now ("name" of an image or
    // sheet never saved), or empty.
    virtual QString UnsavedWork() const { return QString(); }
    // The user has agreed to lose it: the window asks no more.
    virtual void ConfirmClose() {}
};

// Fixed-border dialog with the form font, centred on the screen.
void SetupDialog(QDialog* dialog, const QString& name, const QString& caption, int clientW, int clientH);

class QLabel;
class QPushButton;
class QScrollArea;

// Controls placed at fixed positions, each carrying its name.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, const QPoint& position);
// The toolkit's OK and Cancel glyphs on a dialog's BitBtn1 and BitBtn2.
void SetOkGlyph(QPushButton* button);
void SetCancelGlyph(QPushButton* button);
// A scroll box that shows its widget at natural size from the top left.
QScrollArea* MakeScrollBox(QWidget* parent, QWidget* content, bool frame = true);
