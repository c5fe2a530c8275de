#pragma once
// The settings of a zoom video from a window: its length, frame rate,
// frame size and samples a pixel.

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

struct TZoomVideoChoice {
    double Seconds = 20.0;
    int Fps = 30;
    int Width = 640;
    int Height = 360;
    int Samples = 1;     // n x n a pixel
    int Frames() const;  // seconds x frames a second, rounded
};

class TfrmZoomVideoDialog : public QDialog {
    Q_OBJECT
public:
    // `side`: the window's image, offered as a size too; `samples` the
    // window's, offered first.
    TfrmZoomVideoDialog(QWidget* parent, int side, int samples = 1);
    TZoomVideoChoice Choice() const;

    QLabel* lblSeconds;
    QDoubleSpinBox* edtSeconds;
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
};
