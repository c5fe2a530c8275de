#pragma once
// The new fractal dialog: set family, image width and thread count.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TUpDown;
class TfrmManderu;

class TfrmCalcSpec : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcSpec(QWidget* parent = nullptr);

    // Widths and thread counts beyond these are refused before any window
    // exists (the up-down ranges lie well inside).
    static constexpr int32_t kMaxWidth = 4096;
    static constexpr int32_t kMaxThreads = 64;

    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QLabel* Label1;
    QLineEdit* edtWidth;
    TUpDown* UpDown1;
    QLabel* Label3;
    QLineEdit* edtThread;
    TUpDown* UpDown3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Opens and computes the chosen window; returns it (or none on an error).
    TfrmManderu* BitBtn1Click();
};

extern TfrmCalcSpec* frmCalcSpec;
