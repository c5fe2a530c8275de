/*
 * Couples a pair of arrow buttons to a line edit. Arrow clicks, and Up or Down pressed in either
 * the control or the edit, all arrive at StepBy(). It works out the next number from the edit's
 * text and hands it to SetPosition(), which stores it and writes it back. Typing alone does not
 * change FPosition until the next step.
 */
#include "widgets/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/Errors.h"

// The edit must exist already, as it is filtered and written to here: SetPosition() replaces its
// text with the clamped start position. min must not exceed max, which std::clamp requires.
TUpDown::TUpDown(QLineEdit* associate, int32_t min, int32_t max, int32_t step, int32_t position, QWidget* parent)
    : QWidget(parent), FEdit(associate), FMin(min), FMax(max), FStep(step), FPosition(position)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FUp = new QToolButton(this);
    FUp->setObjectName(QStringLiteral("UpButton"));
    FUp->setArrowType(Qt::UpArrow);
    FUp->setAutoRepeat(true);
    FDown = new QToolButton(this);
    FDown->setObjectName(QStringLiteral("DownButton"));
    FDown->setArrowType(Qt::DownArrow);
    FDown->setAutoRepeat(true);
    for (QToolButton* b : {FUp, FDown}) {
        // Without focus of their own, the buttons leave it where it was when clicked. The ignored
        // size hints let them share whatever height the control is given.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(b);
    }
    connect(FUp, &QToolButton::clicked, this, [this] { StepBy(+1); });
    connect(FDown, &QToolButton::clicked, this, [this] { StepBy(-1); });
    FEdit->installEventFilter(this);
    setFocusPolicy(Qt::TabFocus);
    SetPosition(position);
}

void TUpDown::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        StepBy(event->key() == Qt::Key_Up ? +1 : -1);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TUpDown::focusInEvent(QFocusEvent* event)
{
    // The buttons paint over their parent, so the outline needs this free margin to be seen.
    layout()->setContentsMargins(1, 1, 1, 1);
    QWidget::focusInEvent(event);
}

void TUpDown::focusOutEvent(QFocusEvent* event)
{
    layout()->setContentsMargins(0, 0, 0, 0);
    QWidget::focusOutEvent(event);
}

void TUpDown::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!hasFocus()) return;
    // The arrows step aside by a pixel while focused: a dotted outline shows.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void TUpDown::SetPosition(int32_t position)
{
    FPosition = std::clamp(position, FMin, FMax);
    const QString text = QString::number(FPosition);
    // Setting equal text again would still move the cursor and clear the undo history.
    if (FEdit->text() != text) FEdit->setText(text);
}

void TUpDown::StepBy(int direction)
{
    int32_t current = FPosition;
    int32_t typed = 0;
    // Text that does not parse leaves the last position as the start. With range 0 to 100 and step
    // 5, a typed 500 counts as 100, so down gives 95 and up stays at 100.
    if (TryStrToInt(FEdit->text(), typed)) current = std::clamp(typed, FMin, FMax);
    // The sum is made in 64 bits, since a step near the int32_t limits would overflow before the
    // clamp.
    const int64_t next = int64_t(current) + int64_t(direction) * FStep;
    SetPosition(static_cast<int32_t>(std::clamp<int64_t>(next, FMin, FMax)));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? +1 : -1);
            // Returning true keeps the key from the edit itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TEditUpDown MakeEditUpDown(QWidget* parent, const QString& editName, const QString& upDownName, int x, int y, int w,
                           int h, int32_t min, int32_t max, int32_t step, int32_t position)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(editName);
    edit->setGeometry(x, y, w, h);
    auto* upDown = new TUpDown(edit, min, max, step, position, parent);
    upDown->setObjectName(upDownName);
    upDown->setGeometry(x + w, y, 15, h);
    return TEditUpDown{edit, upDown};
}
