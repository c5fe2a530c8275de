#pragma once
// The colour adjustment dialog: previews of the three channels and of the
// palette they make, with a button per channel to edit its curve, and how
// an image's counts become the level the curves are read at.

#include <QDialog>
#include <functional>

#include "core/ColorChannel.h"
#include "core/ColorLevel.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class TStripBox;

class TfrmColorDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmColorDialog(QWidget* parent = nullptr);

    TColorChannel FRed{0x0000FF, 1, false, 0, 100, 1};
    TColorChannel FGreen{0x00FF00, 1, false, 0, 100, 1};
    TColorChannel FBlue{0xFF0000, 1, false, 0, 100, 1};

    TColoring FColoring;

    // While it runs, preview gets the three channels and the coloring as
    // they would be on OK after every change, also while a curve is being
    // edited.
    using TPreview =
        std::function<void(const TColorChannel&, const TColorChannel&, const TColorChannel&, const TColoring&)>;
    int Execute(TColorChannel& red, TColorChannel& green, TColorChannel& blue, TColoring& coloring,
                TPreview preview = {});

    TStripBox* pbRed;
    TStripBox* pbGreen;
    TStripBox* pbBlue;
    TStripBox* pbColor;
    QPushButton* btnRed;
    QPushButton* btnGreen;
    QPushButton* btnBlue;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* lblLevel;
    QComboBox* cmbLevel;  // 標準, 画像に合わせる, 周期: TLevelMode in order
    QLabel* lblPeriod;
    QDoubleSpinBox* edtPeriod;
    QLabel* lblOffset;
    QDoubleSpinBox* edtOffset;
    QLabel* lblPhase;
    QDoubleSpinBox* edtPhase;
    QCheckBox* chkSmooth;
    // Shading by the distance estimate (TShading).
    QCheckBox* chkSlopes;
    QDoubleSpinBox* edtStrength;
    QDoubleSpinBox* edtAngle;
    QDoubleSpinBox* edtElevation;
    QCheckBox* chkGlow;
    QDoubleSpinBox* edtGlowStrength;
    QDoubleSpinBox* edtGlowWidth;

    void btnRedClick();
    void btnGreenClick();
    void btnBlueClick();
    void RepaintStrips();

private:
    // Runs the curve editor on one of the working channels.
    void EditChannel(TColorChannel& channel);
    void Preview(const TColorChannel* editing = nullptr, const TColorChannel* edited = nullptr);
    // The coloring controls from FColoring, and back.
    void ShowColoring();
    void ColoringChanged();
    TPreview FPreview;
};

extern TfrmColorDialog* frmColorDialog;
