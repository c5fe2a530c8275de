#pragma once
// 座標へ移動: a window opened at a typed place (kind and, for a Julia set,
// its constant; centre of any number of digits, width of the view, image
// size, threads); a deep window past the 80-bit wall.

#include <QDialog>

#include "deep/DeepView.h"
#include "image/SavedView.h"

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
    static constexpr long double kMaxCoordinate = kMaxCentreMagnitude;
    static constexpr long double kMaxSpan = kMaxViewWidth;

    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;  // the Julia sets of z^2, z^3, z^4 + c
    QRadioButton* RadioButton5;
    QRadioButton* RadioButton6;
    QLineEdit* edtRe;
    QLineEdit* edtIm;
    QLineEdit* edtJuliaRe;  // the constant, for a Julia set only
    QLineEdit* edtJuliaIm;
    QLineEdit* edtSpan;
    QLineEdit* edtWidth;
    QLineEdit* edtThread;
    QLineEdit* edtSamples;  // n x n samples a pixel
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Starts from where `from` is (its kind, constant, centre, width, size
    // and threads), or from what was typed last when there is no image window.
    void FillFrom(const TfrmManderu* from);
    // Opens and computes the window; refuses with the field named.
    TfrmManderu* BitBtn1Click();

private:
    TViewKind CheckedKind() const;
};

extern TfrmGoTo* frmGoTo;
