#pragma once
// The settings of a zoom video from a window: its length (in seconds, or
// from a speed and the zoom's depth), how its pace starts and ends, the
// target held at the end, frame rate, frame size and samples a pixel.

#include <QDialog>

#include "core/ZoomMath.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

struct TZoomVideoChoice {
    bool BySpeed = true;  // the length from the speed, else Seconds
    double Seconds = 20.0;
    double Speed = 3.0;  // doublings of magnification a second on average
    TZoomEase Ease = TZoomEase::Both;
    double Hold = 2.0;  // seconds of the target at the end
    int Fps = 30;
    int Width = 640;
    int Height = 360;
    int Samples = 1;  // n x n a pixel
    // The frames that move over `doublings`, and those that hold the end.
    int MovingFrames(double doublings) const;
    int HoldFrames() const;
};

class TfrmZoomVideoDialog : public QDialog {
    Q_OBJECT
public:
    // `side`: the window's image, offered as a size too; `samples` the
    // window's, offered first when more than 2 x 2; `doublings` the zoom's depth.
    TfrmZoomVideoDialog(QWidget* parent, int side, int samples = 1, double doublings = 10.0);
    TZoomVideoChoice Choice() const;

    QRadioButton* rbSeconds;
    QDoubleSpinBox* edtSeconds;
    QRadioButton* rbSpeed;
    QDoubleSpinBox* edtSpeed;
    QLabel* lblEase;
    QComboBox* cmbEase;
    QLabel* lblHold;
    QDoubleSpinBox* edtHold;
    QLabel* lblFps;
    QSpinBox* edtFps;
    QLabel* lblSize;
    QComboBox* cmbSize;
    QLabel* lblSamples;
    QSpinBox* edtSamples;
    QLabel* lblFrames;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void ShowFrames();
    int FSide;
    double FDoublings;
};
