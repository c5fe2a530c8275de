#pragma once
// 座標へ移動: a window opened at a typed place (kind, centre of any number
// of digits, width of the view, image size, threads); a deep window past
// the 80-bit wall.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TfrmManderu;

class TfrmGoTo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGoTo(QWidget* parent = nullptr);

    // The typed place's bounds: beyond them nothing of the set is seen.
    static constexpr long double kMaxCoordinate = 1e6L;
    static constexpr long double kMaxSpan = 1e6L;

    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QLineEdit* edtRe;
    QLineEdit* edtIm;
    QLineEdit* edtSpan;
    QLineEdit* edtWidth;
    QLineEdit* edtThread;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Starts from where `from` is (its centre, width, size and threads),
    // or from what was typed last when there is no image window.
    void FillFrom(const TfrmManderu* from);
    // Opens and computes the window; refuses with the field named.
    TfrmManderu* BitBtn1Click();
};

extern TfrmGoTo* frmGoTo;
