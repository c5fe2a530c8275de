#pragma once
// An up-down control bound to an edit field. The edit keeps free text (a text
// that is not an integer must stay possible: it is reported as an error where
// it is read); the arrows and the Up/Down keys of the edit read the text when
// it is an integer, step the position within the range without wrapping, and
// write the position back as plain decimal digits.

#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, int32_t min, int32_t max, int32_t step, int32_t position, QWidget* parent);

    int32_t Min() const { return FMin; }
    int32_t Max() const { return FMax; }
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t position);  // also writes the edit's text
    void StepBy(int direction);          // +1 up, -1 down

    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The control takes the keyboard focus in its form's tab order; Up and
    // Down then step it, as in its edit.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QLineEdit* FEdit;
    QToolButton* FUp;
    QToolButton* FDown;
    int32_t FMin, FMax, FStep, FPosition;
};

// Creates the edit field and its up-down at the given place: the edit at
// (x, y) with width w and height h, the up-down right beside it.
struct TEditUpDown {
    QLineEdit* Edit;
    TUpDown* UpDown;
};
TEditUpDown MakeEditUpDown(QWidget* parent, const QString& editName, const QString& upDownName, int x, int y, int w,
                           int h, int32_t min, int32_t max, int32_t step, int32_t position);
