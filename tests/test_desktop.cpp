#include <QMap>
// The frame as a desktop program: scroll bars, maximised children, no
// toolbar menu, the toolkit's texts in Japanese, no settings file, file
// dialogs that lead the working folder, shortcuts and the status panels.
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QToolBar>
#include <QTreeView>
#include <map>
#include <algorithm>

#include "app/Main.h"
#include "base/ImageFile.h"
#include "fractal/Julia.h"
#include "fractal/Manderu.h"
#include "playback/LoadSequence.h"
#include "sequence/SequenceProgress.h"
#include "tests/TestSupport.h"
#include "widgets/Forms.h"

using DesktopTest = AppTest;

namespace {
QMdiSubWindow* Sub(QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }

TfrmManderu* NewestFractal(const QList<QWidget*>& before)
{
    for (QWidget* f : ChildForms())
        if (!before.contains(f))
            if (auto* w = dynamic_cast<TfrmManderu*>(f)) return w;
    return nullptr;
}

QMenu* VisibleWindowMenu()
{
    QApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("WindowMenu") && top->isVisible()) return static_cast<QMenu*>(top);
    return nullptr;
}

// The window menu that a right click at pos in the frame's client area
// brought up, or none.
QMenu* RightClickFrame(const QPoint& pos)
{
    // Through the window, as the platform delivers it, so that the toolkit
    // makes the context menu event itself.
    QTest::mouseClick(frmMain->windowHandle(), Qt::RightButton, {}, frmMain->MdiArea->viewport()->mapTo(frmMain, pos));
    return VisibleWindowMenu();
}

QStringList MenuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? QStringLiteral(" *") : ""));
    return texts;
}

void Choose(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            QApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no item " << text.toStdString();
}
}  // namespace

TEST_F(DesktopTest, AChildLargerThanTheFrameScrollsItsPictureInsideItself)
{
    // Only the area's content moves: the toolbar stays, and a window larger
    // than the area opens as large as the area with its status bar in sight;
    // its picture scrolls inside it, to the image's bottom right corner.
    frmMain->showNormal();
    frmMain->resize(454, 406);
    QApplication::processEvents();
    TfrmManderu* w = NewMandelWindow(700, 1);
    QApplication::processEvents();
    const QRect visible = frmMain->MdiArea->viewport()->rect();
    EXPECT_TRUE(visible.contains(Sub(w)->geometry()))
        << Sub(w)->geometry().width() << "x" << Sub(w)->geometry().height();
    EXPECT_EQ(frmMain->MdiArea->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(frmMain->ToolBar1->isVisible());
    EXPECT_EQ(frmMain->ToolBar1->geometry().top(), 0);
    const QPoint status = w->StatusBar1->mapTo(frmMain->MdiArea->viewport(), QPoint(0, w->StatusBar1->height() - 1));
    EXPECT_TRUE(visible.contains(status));
    QScrollBar* down = w->ScrollBox1->verticalScrollBar();
    QScrollBar* across = w->ScrollBox1->horizontalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    ASSERT_GT(across->maximum(), 0);
    down->setValue(down->maximum());
    across->setValue(across->maximum());
    QApplication::processEvents();
    const QPoint corner = w->PaintBox1->mapTo(w->ScrollBox1->viewport(), QPoint(699, 699));
    EXPECT_TRUE(w->ScrollBox1->viewport()->rect().contains(corner)) << corner.x() << "," << corner.y();
    // The image keeps its size.
    EXPECT_EQ(w->PaintBox1->size(), QSize(700, 700));
}

// While one child is maximised, every new child opens maximised; restored,
// each has the normal size for its image.
TEST_F(DesktopTest, NewChildrenOfAMaximisedFrameOpenMaximisedAndRestoreToTheirSize)
{
    TfrmManderu* a = ComputedWindow(240);
    const QSize normal = Sub(a)->size();
    Sub(a)->showMaximized();
    Drag(a, QPoint(120, 120), QPoint(124, 120));
    for (const char* button : {"btnKakudai", "btnMig"}) {
        SCOPED_TRACE(button);
        const QList<QWidget*> before = ChildForms();
        QTest::mouseClick(Child<QPushButton>(a, QString::fromLatin1(button)), Qt::LeftButton);
        TfrmManderu* b = NewestFractal(before);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(WaitUntil([b] { return Sub(b)->isMaximized(); }, 2000));
        ASSERT_TRUE(WaitIdle(b));
        Sub(b)->showNormal();
        EXPECT_EQ(b->size(), QSize(240, 240 + TfrmManderu::kStatusHeight + TfrmManderu::kPanelHeight));
        EXPECT_EQ(Sub(b)->size(), normal);
        Sub(a)->showMaximized();
    }
}

// The toolbar's context menu is the window menu: nothing in it hides the
// toolbar, which would then stay hidden for the rest of the run.
TEST_F(DesktopTest, TheToolbarOffersNoMenuThatHidesIt)
{
    EXPECT_EQ(frmMain->createPopupMenu(), nullptr);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), frmMain->ToolBar1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(frmMain->ToolBar1, &event);
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (!menu || !menu->isVisible()) continue;
        EXPECT_EQ(menu->objectName(), QStringLiteral("WindowMenu"));
        EXPECT_EQ(MenuTexts(menu), (QStringList{QStringLiteral("並べて表示"), QStringLiteral("重ねて表示")}));
        menu->close();
    }
    EXPECT_TRUE(frmMain->ToolBar1->isVisible());
}

TEST_F(DesktopTest, TheToolkitSpeaksJapanese)
{
    const std::pair<const char*, const char*> texts[] = {
        {"QFileDialog", "Look in:"}, {"QFileDialog", "&Save"},       {"QFileDialog", "File &name:"},
        {"QMdiSubWindow", "&Close"}, {"QMdiSubWindow", "Mi&nimize"}, {"QPlatformTheme", "Cancel"},
    };
    for (const auto& [context, text] : texts) {
        const QString translated = QCoreApplication::translate(context, text);
        EXPECT_NE(translated, QString::fromLatin1(text)) << context << " " << text;
    }
}

// The file list's columns read as on a Japanese desktop: the toolkit alone
// gave "Folder", "703.13 KiB" and "16 Dec 2026 12:30" here.
TEST_F(DesktopTest, TheFileDialogsColumnsAreJapanese)
{
    const QString root = QDir::currentPath();
    QDir(root).mkpath(QStringLiteral("フォルダ"));
    const QDateTime stamp(QDate(2026, 1, 2), QTime(3, 4));
    struct Entry {
        QString name;
        qint64 bytes;  // < 0: a folder
        QString size, type;
    };
    const Entry entries[] = {
        {QStringLiteral("フォルダ"), -1, QString(), QStringLiteral("フォルダー")},
        {QStringLiteral("large.png"), 1048577, QStringLiteral("1,025 KB"), QStringLiteral("PNG 画像")},
        {QStringLiteral("view.png"), 720000, QStringLiteral("704 KB"), QStringLiteral("PNG 画像")},
        {QStringLiteral("one.bmp"), 1, QStringLiteral("1 KB"), QStringLiteral("Windows BMP 画像")},
        {QStringLiteral("empty.bmp"), 0, QStringLiteral("0 KB"), QStringLiteral("Windows BMP 画像")},
    };
    for (const Entry& e : entries) {
        if (e.bytes < 0) continue;
        QFile file(root + QLatin1Char('/') + e.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(e.bytes, '\x42'));
        file.flush();
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // A folder's time is read back: QFile cannot open a folder to set it.
    const QString folderTime =
        QLocale().toString(QFileInfo(root + QStringLiteral("/フォルダ")).lastModified(), QLocale::ShortFormat);

    TfrmManderu* w = ComputedWindow(40);
    std::map<QString, QStringList> rows;
    QStringList headers;
    WhenDialogShows(QStringLiteral("SavePictureDialog1"), [&](QWidget* d) {
        auto* dialog = static_cast<QFileDialog*>(d);
        dialog->setNameFilter(QStringLiteral("* (*)"));
        auto* view = Child<QTreeView>(dialog, QStringLiteral("treeView"));
        QAbstractItemModel* model = view->model();
        WaitUntil([&] { return model->rowCount(view->rootIndex()) == int(std::size(entries)); }, 10000);
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c) cells << model->index(r, c, view->rootIndex()).data().toString();
            rows[cells[0]] = cells;
        }
        for (int c = 0; c < 4; ++c) headers << model->headerData(c, Qt::Horizontal).toString();
        // Every text fits its column, and the columns fit the list.
        const QFontMetrics metrics(view->font());
        int total = 0;
        for (int c = 0; c < 4; ++c) total += view->header()->sectionSize(c);
        EXPECT_LE(total, view->viewport()->width());
        for (const auto& [name, cells] : rows)
            for (int c = 1; c < 4; ++c)
                EXPECT_LT(metrics.horizontalAdvance(cells[c]), view->header()->sectionSize(c))
                    << cells[c].toStdString();
        dialog->reject();
    });
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    EXPECT_EQ(headers, (QStringList{QStringLiteral("名前"), QStringLiteral("サイズ"), QStringLiteral("タイプ"),
                                    QStringLiteral("更新日")}));
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name.toStdString());
        const QString time = e.bytes < 0 ? folderTime : QStringLiteral("2026/01/02 3:04");
        EXPECT_EQ(rows[e.name], (QStringList{e.name, e.size, e.type, time}));
    }
}

TEST_F(DesktopTest, FileDialogsWriteNoSettingsFile)
{
    const QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_TRUE(settings.fileName().startsWith(QStringLiteral("/dev/null/"))) << settings.fileName().toStdString();
    TfrmManderu* w = ComputedWindow(40);
    WhenDialogShows(QStringLiteral("SavePictureDialog1"), [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(settings.fileName()));
}

// A file accepted in any of the three dialogs makes its folder the working
// folder; the next dialog opens there. Cancel leaves it.
TEST_F(DesktopTest, TheWorkingFolderFollowsTheFileDialogs)
{
    const QString root = QDir::currentPath();
    TfrmManderu* w = ComputedWindow(40);
    Drag(w, QPoint(20, 20), QPoint(24, 20));
    TfrmSequenceProgress* seq = new TfrmSequenceProgress();
    seq->StartSequence(w, 2);
    ASSERT_TRUE(WaitUntil([seq] { return seq->Complete(); }));
    SaveBitmap(AllocateImage(80, 40), root + QStringLiteral("/sheet.bmp"));
    struct Case {
        const char* folder;
        QString dialog;
        std::function<void()> open;
    };
    QDir(root).mkpath(QStringLiteral("image"));
    QDir(root).mkpath(QStringLiteral("sheet"));
    QDir(root).mkpath(QStringLiteral("load"));
    QFile::copy(root + QStringLiteral("/sheet.bmp"), root + QStringLiteral("/load/played.bmp"));
    const Case cases[] = {
        {"image", QStringLiteral("SavePictureDialog1"), [w] { QTest::mouseClick(w->btnSave, Qt::LeftButton); }},
        {"sheet", QStringLiteral("SavePictureDialog1"), [seq] { QTest::mouseClick(seq->btnSave, Qt::LeftButton); }},
        {"load", QStringLiteral("OpenPictureDialog1"), [] { frmLoadSequence->btnLoadClick(); }},
    };
    QString previous = root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString file = root + QLatin1Char('/') + QString::fromLatin1(c.folder) +
                             (QString::fromLatin1(c.folder) == QStringLiteral("load") ? QStringLiteral("/played.bmp")
                                                                                      : QStringLiteral("/chosen.bmp"));
        QString openedIn;
        // Cancel first: nothing moves.
        WhenDialogShows(c.dialog, [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
        c.open();
        EXPECT_EQ(QDir::currentPath(), previous);
        WhenDialogShows(c.dialog, [&](QWidget* d) {
            auto* dialog = static_cast<QFileDialog*>(d);
            openedIn = dialog->directory().absolutePath();
            Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(file);
            static_cast<QDialog*>(dialog)->accept();  // the file dialog's own accept, through its base
        });
        c.open();
        EXPECT_EQ(openedIn, previous);
        EXPECT_EQ(QDir::currentPath(), QFileInfo(file).absolutePath());
        EXPECT_TRUE(QFile::exists(file));
        previous = QDir::currentPath();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    frmLoadSequence->hide();
}

TEST_F(DesktopTest, ShortcutsOpenTheNewImageDialogAndSaveTheActiveImage)
{
    TfrmManderu* w = ComputedWindow(40);
    MdiHost()->setActiveSubWindow(Sub(w));
    frmMain->activateWindow();
    const std::pair<QKeySequence, QString> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("frmCalcSpec")},
        {QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("SavePictureDialog1")}};
    for (const auto& [key, dialog] : keys) {
        bool shown = false;
        WhenDialogShows(dialog, [&shown](QWidget* d) {
            shown = true;
            static_cast<QDialog*>(d)->reject();
        });
        QApplication::setActiveWindow(frmMain);  // back from the dialog before
        QTest::keySequence(frmMain, key);
        EXPECT_TRUE(WaitUntil([&shown] { return shown; }, 3000)) << dialog.toStdString();
    }
}

// Panel 0 is 100 pixels wide; the last panel runs to the bar's end, in a
// wide window too, and a long progress text neither widens the window nor
// loses its tip.
TEST_F(DesktopTest, TheLastStatusPanelRunsToTheBarsEnd)
{
    // The pointer's panel is 100 wide; the progress and the location share
    // the rest, and the location runs to the bar's end.
    TfrmManderu* w = ComputedWindow(300);
    auto* first = Child<QLabel>(w->StatusBar1, QStringLiteral("Panel0"));
    auto* progress = Child<QLabel>(w->StatusBar1, QStringLiteral("Panel1"));
    auto* last = Child<QLabel>(w->StatusBar1, QStringLiteral("Panel2"));
    EXPECT_EQ(first->width(), 100);
    EXPECT_EQ(last->geometry().right(), w->StatusBar1->width() - 1);
    EXPECT_GT(last->width(), 90);
    EXPECT_LE(std::abs(last->width() - progress->width()), 1);
    const int width = w->width();
    const QString text = QStringLiteral("スレッド1:59%  スレッド2:61%  スレッド3:58%  スレッド4:60%  スレッド5:57%  ");
    w->ShowThreadProgress(text);
    QApplication::processEvents();
    EXPECT_EQ(w->width(), width);
    EXPECT_EQ(last->geometry().right(), w->StatusBar1->width() - 1);
    // The whole image's figure first, then the threads'.
    EXPECT_TRUE(progress->toolTip().startsWith(QStringLiteral("全体 "))) << progress->toolTip().toStdString();
    EXPECT_TRUE(progress->toolTip().endsWith(QStringLiteral("  ") + text)) << progress->toolTip().toStdString();
}

// Esc stops the active image's calculation and keeps the window, its values
// so far and its save button; Ctrl+F4 closes the active window.
TEST_F(DesktopTest, EscStopsTheActiveCalculationAndCtrlF4ClosesTheWindow)
{
    TfrmManderu* w = NewMandelWindow(1200, 2);
    QPointer<TfrmManderu> alive(w);
    w->StartCalc();
    MdiHost()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QApplication::setActiveWindow(frmMain);
    QTest::qWait(100);
    ASSERT_TRUE(w->Calculating());
    QTest::keyClick(frmMain, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([w] { return !w->Calculating(); }, 3000));
    EXPECT_FALSE(alive.isNull());
    EXPECT_TRUE(w->btnSave->isEnabled());
    const auto values = WindowValues(w);
    EXPECT_NE(std::count(values.begin(), values.end(), 0u), 0);  // stopped before the end
    QTest::keyClick(frmMain, Qt::Key_Escape);                    // idle: nothing happens
    EXPECT_FALSE(alive.isNull());
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_TRUE(WaitIdle(w));
    QTest::keyClick(frmMain, Qt::Key_F4, Qt::ControlModifier);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// After a Ctrl+F4 the area hands the focus to another window, which may lie
// scrolled out of sight: it comes into view, so that the next Ctrl+F4 (or
// Esc) acts on a window the user sees.
TEST_F(DesktopTest, TheWindowInFrontAfterACloseIsInSight)
{
    frmMain->showNormal();
    frmMain->resize(454, 406);
    QApplication::setActiveWindow(frmMain);
    TfrmManderu* a = ComputedWindow(60);
    TfrmManderu* b = ComputedWindow(60);
    TfrmManderu* c = ComputedWindow(60);
    for (TfrmManderu* w : {a, b, c}) MdiHost()->setActiveSubWindow(Sub(w));
    Sub(a)->move(1500, 1200);  // both scrolled out of sight
    Sub(b)->move(1200, 1500);
    QApplication::processEvents();
    for (TfrmManderu* w : {a, b}) ASSERT_FALSE(Sub(w)->geometry().intersects(MdiHost()->viewport()->rect()));

    QTest::keyClick(frmMain, Qt::Key_F4, Qt::ControlModifier);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QMdiSubWindow* front = MdiHost()->currentSubWindow();
    ASSERT_TRUE(front == Sub(a) || front == Sub(b));
    EXPECT_TRUE(front->geometry().intersects(MdiHost()->viewport()->rect()));
    const QPointer<QMdiSubWindow> closing(front);
    QTest::keyClick(frmMain, Qt::Key_F4, Qt::ControlModifier);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(ChildForms().size(), 1);
}

// A Julia window names its constant, with the digits that read back as its
// 80-bit parts, in the window menu and in the location panel's tip.
TEST_F(DesktopTest, AJuliaWindowShowsItsConstantInTheWindowMenuAndTheTip)
{
    frmMain->showNormal();
    frmMain->resize(900, 700);
    QApplication::setActiveWindow(frmMain);
    auto* julia = new TfrmJulia2(nullptr);
    julia->SetJuliaC(MakeComplex(-0.123L, 0.745L));
    Computed(julia, 60);
    const QString constant = QStringLiteral("定数 -0.123+0.745i");
    EXPECT_EQ(julia->StatusBar1->PanelText(2), QStringLiteral("倍率 1  中心 0.00+0.00i"));
    EXPECT_EQ(julia->StatusBar1->PanelTip(2), QStringLiteral("倍率 1  中心 0.00+0.00i\n") + constant);
    QMenu* menu = RightClickFrame(QPoint(880, 640));
    ASSERT_NE(menu, nullptr);
    const QString item = julia->windowTitle() + QStringLiteral("  (倍率 1  ") + constant + ")";
    const QStringList texts = MenuTexts(menu);
    EXPECT_TRUE(texts.contains(item) || texts.contains(item + " *")) << texts.join('|').toStdString();
    menu->close();
}

// A right click on the frame's empty area offers tile and cascade, then the
// windows by caption, the active one checked; choosing one activates it.
// A right click on a window brings up no window menu.
TEST_F(DesktopTest, TheFramesEmptyAreaOffersTheWindowCommands)
{
    frmMain->showNormal();
    frmMain->resize(900, 700);
    QApplication::setActiveWindow(frmMain);
    const QPoint empty(880, 640);
    QMenu* menu = RightClickFrame(empty);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuTexts(menu), (QStringList{QStringLiteral("並べて表示"), QStringLiteral("重ねて表示")}));
    for (QAction* a : menu->actions()) EXPECT_FALSE(a->isEnabled());  // nothing to arrange yet
    menu->close();

    TfrmManderu* a = ComputedWindow(60);
    TfrmManderu* b = ComputedWindow(60);
    TfrmManderu* c = ComputedWindow(60);
    MdiHost()->setActiveSubWindow(Sub(b));
    menu = RightClickFrame(empty);
    ASSERT_NE(menu, nullptr);
    // Each image with its magnification: the home view's is 1.
    auto item = [](TfrmManderu* x) { return x->windowTitle() + QStringLiteral("  (倍率 1)"); };
    EXPECT_EQ(MenuTexts(menu), (QStringList{QStringLiteral("並べて表示"), QStringLiteral("重ねて表示"),
                                            QStringLiteral("-"), item(a), item(b) + " *", item(c)}));
    const QPointer<QMenu> chosen(menu);
    Choose(menu, item(a));
    EXPECT_EQ(MdiHost()->currentSubWindow(), Sub(a));
    EXPECT_TRUE(chosen.isNull() || !chosen->isVisible());

    // Tiled, no two windows overlap and each lies inside the area.
    menu = RightClickFrame(empty);
    ASSERT_NE(menu, nullptr);
    Choose(menu, QStringLiteral("並べて表示"));
    const QRect area = frmMain->MdiArea->viewport()->rect();
    for (TfrmManderu* x : {a, b, c}) {
        EXPECT_TRUE(area.contains(Sub(x)->geometry())) << x->windowTitle().toStdString();
        for (TfrmManderu* y : {a, b, c}) {
            if (x == y) continue;
            EXPECT_FALSE(Sub(x)->geometry().intersects(Sub(y)->geometry()));
        }
    }
    // Tiled windows leave no empty area: the toolbar offers the commands too.
    EXPECT_EQ(RightClickFrame(empty), nullptr);
    QTest::mouseClick(frmMain->windowHandle(), Qt::RightButton, {},
                      frmMain->ToolBar1->mapTo(frmMain, QPoint(frmMain->ToolBar1->width() - 5, 5)));
    menu = VisibleWindowMenu();
    ASSERT_NE(menu, nullptr);
    // Cascaded, the windows' top left corners step down and right, each
    // window at the size it had (the toolkit's cascade gave all one size).
    Sub(a)->resize(150, 420);
    Sub(b)->resize(500, 200);
    QMap<QMdiSubWindow*, QSize> sizes;
    for (QMdiSubWindow* sub : MdiHost()->subWindowList()) sizes[sub] = sub->size();
    Choose(menu, QStringLiteral("重ねて表示"));
    for (QMdiSubWindow* sub : MdiHost()->subWindowList()) EXPECT_EQ(sub->size(), sizes[sub]);
    EXPECT_EQ(MdiHost()->subWindowList(QMdiArea::StackingOrder).last(), MdiHost()->currentSubWindow());
    QList<QPoint> corners;
    for (QMdiSubWindow* sub : MdiHost()->subWindowList(QMdiArea::StackingOrder)) corners << sub->pos();
    ASSERT_EQ(corners.size(), 3);
    std::sort(corners.begin(), corners.end(), [](QPoint p, QPoint q) { return p.x() < q.x(); });
    EXPECT_LT(corners[0].x(), corners[1].x());
    EXPECT_LT(corners[0].y(), corners[1].y());
    EXPECT_LT(corners[1].x(), corners[2].x());
    EXPECT_LT(corners[1].y(), corners[2].y());

    // On a window the click is the window's.
    EXPECT_EQ(RightClickFrame(Sub(c)->geometry().center()), nullptr);
    EXPECT_TRUE(errors.isEmpty());
}

// New windows open inside the visible part of the frame when they fit: the
// area places a window at the size it has when added, and windows get their
// real size only after that.
TEST_F(DesktopTest, NewWindowsOpenInsideTheVisiblePartOfTheFrame)
{
    frmMain->showNormal();
    frmMain->resize(1000, 800);
    QApplication::processEvents();
    const QRect visible = frmMain->MdiArea->viewport()->rect();
    QList<QWidget*> opened;
    TfrmManderu* source = nullptr;
    for (int side : {300, 300, 300, 300}) {
        TfrmManderu* w = ComputedWindow(side);
        opened << w;
        source = w;
    }
    Drag(source, QPoint(100, 100), QPoint(140, 100));
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("10"));
    const QList<QWidget*> before = ChildForms();
    QTest::mouseClick(source->btnSequence, Qt::LeftButton);
    for (QWidget* f : ChildForms())
        if (!before.contains(f) && dynamic_cast<TfrmSequenceProgress*>(f)) opened << f;
    ASSERT_EQ(opened.size(), 5);
    for (QWidget* f : opened) {
        SCOPED_TRACE(f->objectName().toStdString());
        EXPECT_TRUE(visible.contains(Sub(f)->geometry()))
            << Sub(f)->x() << "," << Sub(f)->y() << " " << Sub(f)->width() << "x" << Sub(f)->height();
    }
    auto* seq = dynamic_cast<TfrmSequenceProgress*>(opened.last());
    ASSERT_TRUE(WaitUntil([seq] { return seq->Complete(); }));
}

// A window the user opens becomes the active one, so that Esc, Ctrl+S and
// Ctrl+F4 reach it; a sequence's frame windows leave the active one alone.
TEST_F(DesktopTest, WindowsTheUserOpensBecomeActive)
{
    QApplication::setActiveWindow(frmMain);
    TfrmManderu* first = ComputedWindow(80);
    MdiHost()->setActiveSubWindow(Sub(first));
    auto newest = [](const QList<QWidget*>& before) { return NewestFractal(before); };

    QList<QWidget*> before = ChildForms();
    WhenDialogShows(QStringLiteral("frmCalcSpec"), [](QWidget* d) {
        QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    QTest::mouseClick(frmMain->btnNew, Qt::LeftButton);
    TfrmManderu* made = newest(before);
    ASSERT_NE(made, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(MdiHost()->currentSubWindow(), Sub(made)) << "new image dialog";
    ASSERT_TRUE(WaitIdle(made));

    MdiHost()->setActiveSubWindow(Sub(first));
    Drag(first, QPoint(30, 30), QPoint(40, 30));
    for (const char* button : {"btnKakudai", "btnMig"}) {
        before = ChildForms();
        QTest::mouseClick(Child<QPushButton>(first, QString::fromLatin1(button)), Qt::LeftButton);
        made = newest(before);
        ASSERT_NE(made, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(MdiHost()->currentSubWindow(), Sub(made)) << button;
        ASSERT_TRUE(WaitIdle(made));
    }

    // While a sequence computes its frames, the active window stays active.
    MdiHost()->setActiveSubWindow(Sub(first));
    auto* seq = new TfrmSequenceProgress();
    seq->StartSequence(first, 10);
    MdiHost()->setActiveSubWindow(Sub(first));
    bool stayed = true;
    while (!seq->Complete() && WaitUntil([] { return true; }, 1)) {
        stayed = stayed && MdiHost()->currentSubWindow() == Sub(first);
        QTest::qWait(5);
    }
    EXPECT_TRUE(stayed);
}

// With the substitute face, every caption fits the design's geometry: a
// label's text ends before the next control on its row, and a button's
// caption fits inside the button.
TEST_F(DesktopTest, CaptionsFitTheDesignGeometry)
{
    TfrmManderu* w = ComputedWindow(200);
    QList<QWidget*> forms{w};
    for (const char* name : {"frmCalcSpec", "frmColorDialog", "frmUniColorDialog", "frmPicCntDialog",
                             "frmPicCntDialog2", "frmAboutBox", "frmLoadSequence"})
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QString::fromLatin1(name)) forms << top;
    ASSERT_EQ(forms.size(), 8);
    QStringList clipped;
    for (QWidget* form : forms) {
        for (QLabel* label : form->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || label->wordWrap() || !label->parentWidget()) continue;
            const QFontMetrics fm(label->font());
            const QRect text(label->geometry().topLeft(), QSize(fm.horizontalAdvance(label->text()), fm.height()));
            for (QWidget* sibling : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (sibling == label || sibling->isHidden() || sibling->x() <= label->x()) continue;
                if (text.intersects(sibling->geometry()))
                    clipped << form->objectName() + QLatin1Char('/') + label->text() + QStringLiteral(" under ") +
                                   sibling->objectName();
            }
        }
        for (QPushButton* button : form->findChildren<QPushButton*>()) {
            const int needed = button->fontMetrics().horizontalAdvance(button->text()) +
                               (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
            if (needed + 4 > button->width())
                clipped << form->objectName() + QLatin1Char('/') + button->text() + QStringLiteral(" too wide");
        }
    }
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("; ")).toStdString();
}

// Ctrl+Tab still moves between the windows, with the new shortcuts in place.
TEST_F(DesktopTest, CtrlTabMovesBetweenWindows)
{
    TfrmManderu* a = ComputedWindow(40);
    TfrmManderu* b = ComputedWindow(40);
    MdiHost()->setActiveSubWindow(Sub(a));
    QApplication::setActiveWindow(frmMain);
    a->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
    EXPECT_TRUE(WaitUntil([b] { return MdiHost()->currentSubWindow() == Sub(b); }, 2000));
}
