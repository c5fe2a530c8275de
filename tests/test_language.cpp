// The program's language: Japanese, its own, unless the locale asks for
// English. The desktop's windows are walked in both, and the renderer is run
// under both locales.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

#include "app/AboutBox.h"
#include "app/CalcSpec.h"
#include "app/GoTo.h"
#include "app/Main.h"
#include "base/Translation.h"
#include "color/ColorDialog.h"
#include "color/UniColorDialog.h"
#include "playback/LoadSequence.h"
#include "image/SavedView.h"
#include "render/RenderArgs.h"
#include "sequence/PicCntDialog.h"
#include "sequence/PicCntDialog2.h"
#include "sequence/ZoomVideoDialog.h"
#include "tests/RenderChild.h"
#include "tests/TestSupport.h"
#include "widgets/Application.h"

namespace {
bool HasJapanese(const QString& text)
{
    static const QRegularExpression japanese(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(japanese);
}

// Every text a person reads on the widget and its children: titles,
// captions, list items, actions, tips and the status panels.
QStringList Texts(QWidget* top)
{
    QStringList texts{top->windowTitle(), top->toolTip()};
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* w : widgets) {
        texts << w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
        if (auto* s = qobject_cast<TStatusBar*>(w))
            for (int i = 0; i < 3; ++i) texts << s->PanelText(i);
        for (QAction* a : w->actions()) texts << a->text() << a->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// Captions cut off on the screen: wider than the widget they were sized to,
// or, on a widget that takes the size of its caption, running into a
// neighbour or past the form's edge. The status panels shorten their texts
// on purpose (the tip holds the whole).
QStringList Clipped(QWidget* top)
{
    QStringList clipped;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (qobject_cast<TStatusBar*>(w->parentWidget())) continue;
        QString text;
        int frame = 0;  // what the widget draws besides its caption
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && l->textFormat() != Qt::RichText) {
            text = l->text();
            frame = 2 * l->margin();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
            frame = qobject_cast<QPushButton*>(w) ? 8 : 20;  // a push button's frame, a check mark
            if (!b->icon().isNull()) frame += b->iconSize().width() + 4;
        }
        if (text.isEmpty() || text.contains(QLatin1Char('\n'))) continue;
        const int needed = w->fontMetrics().horizontalAdvance(text) + frame;
        QString why;
        if (w->testAttribute(Qt::WA_Resized)) {
            if (needed > w->width()) why = QStringLiteral("%1 > %2").arg(needed).arg(w->width());
        } else if (QWidget* parent = w->parentWidget()) {
            // Its line, and a neighbour to its right that shares it.
            const QRect wants(w->pos(), QSize(needed, w->fontMetrics().height()));
            if (parent->testAttribute(Qt::WA_Resized) && wants.right() >= parent->width())
                why = QStringLiteral("past the edge");
            for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QRect g = other->geometry();
                if (other == w || other->isHidden() || g.x() <= w->x() || g.contains(wants)) continue;
                if (g.intersected(wants).height() >= 4 && g.x() < wants.right())
                    why = QStringLiteral("runs into %1").arg(other->objectName());
            }
        }
        if (!why.isEmpty()) clipped << QStringLiteral("%1 \"%2\": %3").arg(w->objectName(), text, why);
    }
    return clipped;
}

QStringList JapaneseTexts(const QStringList& texts)
{
    QStringList left;
    for (const QString& t : texts)
        if (HasJapanese(t)) left << t;
    return left;
}

bool PanelStartsWith(TfrmManderu* w, const QString& start)
{
    for (int i = 0; i < 3; ++i)
        if (w->StatusBar1->PanelText(i).startsWith(start)) return true;
    return false;
}

// The image menu as a right click opens it.
QMenu* ImageMenu(TfrmManderu* w)
{
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->PaintBox1->mapToGlobal(at));
    QApplication::sendEvent(w->PaintBox1, &event);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("mnuImage") && top->isVisible()) return static_cast<QMenu*>(top);
    return nullptr;
}

// Every form of the program, an image window with its menu and the zoom
// video dialog. The captions cut off go to `clipped`.
QStringList WalkWindows(TfrmManderu* image, QStringList& clipped)
{
    QStringList texts;
    for (QWidget* form :
         std::initializer_list<QWidget*>{frmMain, frmCalcSpec, frmColorDialog, frmUniColorDialog, frmPicCntDialog,
                                         frmPicCntDialog2, frmAboutBox, frmLoadSequence, frmGoTo, image}) {
        texts << Texts(form);
        clipped << Clipped(form);
    }
    QMenu* menu = ImageMenu(image);
    EXPECT_NE(menu, nullptr);
    if (menu) {
        texts << Texts(menu);
        for (QAction* a : menu->actions())
            if (a->menu()) texts << Texts(a->menu());
        menu->close();
    }
    TfrmZoomVideoDialog video(image, 200);
    texts << Texts(&video);
    clipped << Clipped(&video);
    return texts;
}

class LanguageTest : public AppTest {
protected:
    void SetUp() override {}
    void TearDown() override
    {
        AppTest::TearDown();
        static_cast<TApplication*>(qApp)->SpeakLanguage(TLanguage::Japanese);
    }
    // The forms are made after the language is chosen, as at start-up.
    void Start(TLanguage language)
    {
        static_cast<TApplication*>(qApp)->SpeakLanguage(language);
        AppTest::SetUp();
    }
};
}  // namespace

TEST_F(LanguageTest, EnglishReachesEveryWindowMenuAndStatusText)
{
    Start(TLanguage::English);
    EXPECT_EQ(CurrentLanguage(), TLanguage::English);
    TfrmManderu* w = ComputedWindow(64);
    QStringList clipped;
    const QStringList texts = WalkWindows(w, clipped);
    EXPECT_GT(texts.size(), 100);
    EXPECT_TRUE(clipped.isEmpty()) << "cut off:\n" << clipped.join(QLatin1Char('\n')).toStdString();
    const QStringList left = JapaneseTexts(texts);
    EXPECT_TRUE(left.isEmpty()) << "texts left in Japanese:\n" << left.join(QLatin1Char('\n')).toStdString();
    // A few that the windows are known by.
    EXPECT_EQ(frmMain->btnNew->text(), QStringLiteral("New"));
    EXPECT_EQ(w->btnKakudai->text(), QStringLiteral("Zoom"));
    EXPECT_EQ(frmGoTo->windowTitle(), QStringLiteral("Go to"));
    EXPECT_TRUE(PanelStartsWith(w, QStringLiteral("zoom ")));
    // The object names stay what they are.
    EXPECT_EQ(w->btnKakudai->objectName(), QStringLiteral("btnKakudai"));
    // The toolkit's own formats follow.
    EXPECT_EQ(QLocale().language(), QLocale::English);
    // Errors from the Qt-free units come translated too.
    std::string error;
    TSavedView view;
    EXPECT_FALSE(ParseSavedView("Spirelle view 9\n", view, error));
    EXPECT_EQ(error.rfind("not a view (it should begin with", 0), 0u) << error;
}

TEST_F(LanguageTest, JapaneseStaysTheProgramsOwnTexts)
{
    Start(TLanguage::Japanese);
    EXPECT_EQ(CurrentLanguage(), TLanguage::Japanese);
    TfrmManderu* w = ComputedWindow(64);
    QStringList clipped;
    const QStringList texts = WalkWindows(w, clipped);
    EXPECT_TRUE(clipped.isEmpty()) << "cut off:\n" << clipped.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(frmMain->btnNew->text(), QStringLiteral("新規"));
    EXPECT_EQ(w->btnKakudai->text(), QStringLiteral("拡大"));
    EXPECT_EQ(frmGoTo->windowTitle(), QStringLiteral("座標へ移動"));
    EXPECT_TRUE(PanelStartsWith(w, QStringLiteral("倍率 ")));
    EXPECT_TRUE(texts.contains(QStringLiteral("戻る")));
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    // Back from English, nothing of it is left.
    static_cast<TApplication*>(qApp)->SpeakLanguage(TLanguage::English);
    static_cast<TApplication*>(qApp)->SpeakLanguage(TLanguage::Japanese);
    EXPECT_EQ(QString::fromStdString(RenderUsage()).left(4), QStringLiteral("使い方:"));
}

TEST_F(LanguageTest, TheRenderersUsageIsTranslatedWhole)
{
    Start(TLanguage::English);
    const QString usage = QString::fromStdString(RenderUsage());
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Usage:\n  spirelle-render image IN.png"))) << usage.toStdString();
    EXPECT_FALSE(HasJapanese(usage));
    // Every option the Japanese text names is named in English too.
    static_cast<TApplication*>(qApp)->SpeakLanguage(TLanguage::Japanese);
    const QString japanese = QString::fromStdString(RenderUsage());
    static const QRegularExpression option(QStringLiteral("--[a-z-]+"));
    QStringList options;
    for (auto it = option.globalMatch(japanese); it.hasNext();) options << it.next().captured();
    options.removeDuplicates();
    EXPECT_GT(options.size(), 20);
    for (const QString& o : options) EXPECT_TRUE(usage.contains(o)) << o.toStdString();
}

// The renderer picks its language from the locale it is started in.
TEST(RendererLanguage, TheLocaleChoosesTheMessages)
{
    struct TCase {
        QStringList Locale;
        const char* Error;
        const char* Hint;
    };
    const QString unknownJa = QStringLiteral("spirelle-render: 知らないコマンド 'bogus' です");
    const QString unknownEn = QStringLiteral("spirelle-render: Unknown command 'bogus'");
    const TCase cases[] = {
        {{QStringLiteral("LANG=en_US.UTF-8")}, "en", "For usage: spirelle-render --help"},
        {{QStringLiteral("LANG=ja_JP.UTF-8"), QStringLiteral("LC_MESSAGES=en_GB.UTF-8")}, "en", nullptr},
        {{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LC_ALL=ja_JP.UTF-8")}, "ja", nullptr},
        {{QStringLiteral("LANG=C")}, "ja", "使い方は spirelle-render --help で表示します"},
        {{QStringLiteral("LANG=ja_JP.UTF-8")}, "ja", nullptr},
        {{QStringLiteral("LANG=")}, "ja", nullptr},
    };
    for (const TCase& c : cases) {
        const TRun r = Render({QStringLiteral("bogus")}, 60000, {}, c.Locale);
        const QString where = c.Locale.join(' ');
        EXPECT_EQ(r.Status, 2) << where.toStdString();
        EXPECT_TRUE(r.Err.startsWith(QLatin1String(c.Error) == QLatin1String("en") ? unknownEn : unknownJa))
            << where.toStdString() << ": " << r.Err.toStdString();
        if (c.Hint) {
            EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Hint))) << r.Err.toStdString();
        }
    }
    // A whole run's lines, a deep one's included, and its progress.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("a.png"));
    const TRun r =
        Render({QStringLiteral("image"), QStringLiteral("--kind"), QStringLiteral("mandelbrot"),
                QStringLiteral("--centre"), QStringLiteral("-0.75,0.1"), QStringLiteral("--width"),
                QStringLiteral("1e-20"), QStringLiteral("--size"), QStringLiteral("24"), QStringLiteral("-o"), out},
               120000, {}, {QStringLiteral("LANG=en_US.UTF-8")});
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_FALSE(HasJapanese(r.Err)) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("(automatic)"))) << r.Err.toStdString();
}
