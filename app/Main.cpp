#include "app/Main.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QToolBar>

#include "app/AboutBox.h"
#include "app/CalcSpec.h"
#include "app/GoTo.h"
#include "app/WindowMenu.h"
#include "fractal/Manderu.h"
#include "playback/LoadSequence.h"
#include "sequence/SequenceProgress.h"
#include "widgets/Application.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"
#include "widgets/OutermostLoop.h"
#include "base/Translation.h"

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Spirelle"));
    setFont(FormFont());
    resize(454, 406);

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    // Children larger than the frame, or placed beyond its edges, stay reachable.
    MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(MdiArea);
    SetMdiHost(MdiArea);
    InstallWindowMenu(MdiArea);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    ToolBar1->layout()->setSpacing(0);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    auto button = [this](const char* name, const QString& caption) {
        QPushButton* b = MakeButton(ToolBar1, name, caption, QRect(0, 0, 75, 23));
        b->setFixedSize(75, 23);
        ToolBar1->addWidget(b);
        return b;
    };
    btnNew = button("btnNew", Tr("Main", "新規"));
    btnSpecial = button("btnSpecial", Tr("Main", "連続拡大"));
    btnAni = button("btnAni", Tr("Main", "連続再生"));
    btnAbout = button("btnAbout", QStringLiteral("about"));
    setTabOrder(btnNew, btnSpecial);
    setTabOrder(btnSpecial, btnAbout);
    setTabOrder(btnAbout, btnAni);
    connect(btnNew, &QPushButton::clicked, this, [this] { Guarded([this] { btnNewClick(); }); });
    connect(btnSpecial, &QPushButton::clicked, this, [this] { Guarded([this] { btnSpecialClick(); }); });
    connect(btnAni, &QPushButton::clicked, this, [this] { Guarded([this] { btnAniClick(); }); });
    connect(btnAbout, &QPushButton::clicked, this, [this] { Guarded([this] { btnAboutClick(); }); });

    // Ctrl+N opens the new image dialog, Ctrl+O a saved view, Ctrl+S saves
    // the active image.
    auto* newImage = new QShortcut(QKeySequence::New, this);
    newImage->setObjectName(QStringLiteral("ShortcutNew"));
    connect(newImage, &QShortcut::activated, btnNew, &QPushButton::click);
    auto* open = new QShortcut(QKeySequence::Open, this);
    open->setObjectName(QStringLiteral("ShortcutOpen"));
    connect(open, &QShortcut::activated, this, [this] { Guarded([this] { OpenViewClick(); }); });
    setAcceptDrops(true);
    // Ctrl+G opens a window at a typed place, starting from the active one's.
    auto* goTo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    goTo->setObjectName(QStringLiteral("ShortcutGoTo"));
    connect(goTo, &QShortcut::activated, this, [this] { Guarded([this] { GoToClick(); }); });
    // Ctrl+F4 closes the active window, as on the platform the design came
    // from (Ctrl+W, the sub-window's own, keeps working).
    auto* closeChild = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    closeChild->setObjectName(QStringLiteral("ShortcutCloseChild"));
    connect(closeChild, &QShortcut::activated, this, [this] {
        if (QMdiSubWindow* sub = MdiArea->currentSubWindow()) CloseChildForm(sub->widget());
    });
    // Esc stops the active image's calculation and keeps the window with the
    // values so far; a sequence's frame windows are left to their sequence.
    auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stop->setObjectName(QStringLiteral("ShortcutStop"));
    connect(stop, &QShortcut::activated, this, [this] {
        TfrmManderu* w = ActiveFractalWindow();
        if (w && w->Calculating() && w->PaintEnabled()) w->StopCalc();
    });
    auto* save = new QShortcut(QKeySequence::Save, this);
    save->setObjectName(QStringLiteral("ShortcutSave"));
    connect(save, &QShortcut::activated, this, [this] {
        TfrmManderu* w = ActiveFractalWindow();
        if (w && w->btnSave->isEnabled()) w->btnSave->click();
    });
}

TfrmManderu* TfrmMain::ActiveFractalWindow() const
{
    QMdiSubWindow* sub = MdiArea->currentSubWindow();
    return sub ? dynamic_cast<TfrmManderu*>(sub->widget()) : nullptr;
}

TfrmMain::~TfrmMain()
{
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::btnNewClick()
{
    if (frmCalcSpec) ExecOpening(frmCalcSpec);
}

void TfrmMain::ExecOpening(QDialog* dialog)
{
    QList<QPointer<QWidget>> before;
    for (QWidget* form : ChildForms()) before << form;
    dialog->exec();
    // Closing, the dialog hands the focus back to where it was, which may be
    // another window: the one it opened stays in front.
    for (QWidget* form : ChildForms())
        if (!before.contains(form)) {
            ActivateChildForm(form);
            form->setFocus();
            return;
        }
}

void TfrmMain::GoToClick()
{
    if (!frmGoTo) return;
    frmGoTo->FillFrom(ActiveFractalWindow());
    ExecOpening(frmGoTo);
}

void TfrmMain::btnAniClick()
{
    if (frmLoadSequence) frmLoadSequence->exec();
}

void TfrmMain::btnAboutClick()
{
    if (frmAboutBox) frmAboutBox->exec();
}

void TfrmMain::contextMenuEvent(QContextMenuEvent* event)
{
    // The toolbar offers the window commands too: tiled windows leave no
    // empty area to click.
    if (!ToolBar1->geometry().contains(event->pos())) {
        event->ignore();
        return;
    }
    MakeWindowMenu(MdiArea, this)->popup(event->globalPos());
    event->accept();
}

QStringList TfrmMain::UnsavedWork() const
{
    // In the order the windows were opened, as the window menu lists them.
    QStringList unsaved;
    for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* form = dynamic_cast<IChildForm*>(sub->widget()))
            if (const QString work = form->UnsavedWork(); !work.isEmpty()) unsaved << work;
    return unsaved;
}

void TfrmMain::AskQuit()
{
    // A close requested while the question is open asks nothing more.
    const QPointer<TfrmMain> alive(this);
    const auto asked = qScopeGuard([alive] {
        if (alive) alive->FQuitAsked = false;
    });
    const QStringList unsaved = UnsavedWork();
    if (unsaved.isEmpty()) {
        close();  // saved or closed meanwhile: nothing to ask any more
        return;
    }
    const int answer = AskQuestion(
        this, QStringLiteral("QuitBox"), Tr("Main", "終了"),
        Tr("Main", "次の画像とシートはまだ保存されていません。終了すると失われます。\n\n") + ListForBox(unsaved),
        {Tr("Main", "終了"), Tr("Main", "キャンセル")});
    if (!alive || answer != 0) return;
    FQuitConfirmed = true;
    close();
    if (alive) FQuitConfirmed = false;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Nothing unsaved goes without a question, asked once this request has
    // been handled.
    if (!FQuitConfirmed && !UnsavedWork().isEmpty()) {
        event->ignore();
        if (!FQuitAsked) {
            FQuitAsked = true;
            RunInOutermostLoop(this, [this] { AskQuit(); });
        }
        return;
    }
    // First ask every child, most recently focused first, without closing
    // any: the first refusal stops the asking and every window stays.
    const QList<QWidget*> children = ChildForms();
    for (QWidget* child : children) {
        auto* form = dynamic_cast<IChildForm*>(child);
        if (form && !form->CloseQuery()) {
            event->ignore();
            return;
        }
    }
    // Everyone consented: the batch ends here, then every child closes.
    FPending.reset();
    for (const QPointer<QWidget>& child : QList<QPointer<QWidget>>(children.begin(), children.end())) {
        if (auto* form = dynamic_cast<IChildForm*>(child.data())) form->ConfirmClose();
        if (child && !CloseChildForm(child)) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
