#pragma once
// The colour adjustment dialog: previews of the three channels and of the
// palette they make, with a button per channel to edit its curve.

#include <QDialog>
#include <functional>

#include "core/ColorChannel.h"

class QPushButton;
class TStripBox;

class TfrmColorDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmColorDialog(QWidget* parent = nullptr);

    TColorChannel FRed{0x0000FF, 1, false, 0, 100, 1};
    TColorChannel FGreen{0x00FF00, 1, false, 0, 100, 1};
    TColorChannel FBlue{0xFF0000, 1, false, 0, 100, 1};

    // While it runs, preview gets the three channels as they would be on
    // OK after every change, also while a curve is being edited.
    using TPreview = std::function<void(const TColorChannel&, const TColorChannel&, const TColorChannel&)>;
    int Execute(TColorChannel& red, TColorChannel& green, TColorChannel& blue, TPreview preview = {});

    TStripBox* pbRed;
    TStripBox* pbGreen;
    TStripBox* pbBlue;
    TStripBox* pbColor;
    QPushButton* btnRed;
    QPushButton* btnGreen;
    QPushButton* btnBlue;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void btnRedClick();
    void btnGreenClick();
    void btnBlueClick();
    void RepaintStrips();

private:
    // Runs the curve editor on one of the working channels.
    void EditChannel(TColorChannel& channel);
    void Preview(const TColorChannel* editing = nullptr, const TColorChannel* edited = nullptr);
    TPreview FPreview;
};

extern TfrmColorDialog* frmColorDialog;
