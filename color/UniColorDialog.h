#pragma once
// The channel curve editor: shape, reversal, bounds and frequency of one
// colour channel, with a picture of every shape.

#include <QDialog>
#include <functional>

#include "core/ColorChannel.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TStripBox;
class TUpDown;

class TfrmUniColorDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUniColorDialog(QWidget* parent = nullptr);

    TColorChannel FChannel{0xFFFFFF, 1, false, 0, 100, 1};

    // While it runs, onChange gets the curve after every change.
    using TOnChange = std::function<void(const TColorChannel&)>;
    int Execute(TColorChannel& channel, TOnChange onChange = {});

    TStripBox* PaintBox1;
    TStripBox* PaintBox2;
    QRadioButton* rbLeft[6];
    QRadioButton* rbRight[6];
    TStripBox* pbLeft[6];
    TStripBox* pbRight[6];
    QButtonGroup* Shapes;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* edtMax;
    QLineEdit* edtMin;
    QLineEdit* edtFreq;
    TUpDown* UpDown1;
    TUpDown* UpDown2;
    TUpDown* UpDown3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void FormPaint();  // brings the controls into line with FChannel
    void ShapeClick(int shape, bool reverse);
    void edtMaxChange();
    void edtMinChange();
    void edtFreqChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RepaintAll();
    void Changed();
    TOnChange FOnChange;
};

extern TfrmUniColorDialog* frmUniColorDialog;
