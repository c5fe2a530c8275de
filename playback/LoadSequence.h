#pragma once
// The playback dialog: loads a frame sheet and plays its frames in a loop.

#include <QDialog>
#include <QImage>
#include <QSize>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class TCellBox;
class TImageBox;
class TUpDown;

class TfrmLoadSequence : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLoadSequence(QWidget* parent = nullptr);

    // Intervals below this are raised to it, so that no interval can spin.
    static constexpr int kMinInterval = 10;

    QScrollArea* ScrollBox1;
    TCellBox* PaintBox1;
    TImageBox* Image1;  // holds the loaded sheet; never shown itself
    QPushButton* btnLoad;
    QPushButton* btnStartStop;
    QPushButton* btnClose;
    QLineEdit* edtWidth;
    QLineEdit* edtPicCnt;
    QLineEdit* edtSec;
    TUpDown* UpDown1;
    TUpDown* UpDown2;
    TUpDown* UpDown3;
    QTimer* Timer1;

    int32_t FAniIndex = 0;
    int32_t FPicWidth = 200;
    int32_t FColumns = 1;

    void btnLoadClick();
    void LoadSheet(const QString& fileName);  // a PNG by its name, else a bitmap
    void LoadSheet(const QString& fileName, bool png);
    void edtWidthChange();
    void edtPicCntChange();
    void edtSecChange();
    void btnStartStopClick();
    void Timer1Timer();

    // The design's size, kept as the size of the dialog's own area whatever
    // frame the window system adds (known only once the window is mapped),
    // so that its fields never move between two showings; it grows to show
    // a whole frame.
    static constexpr QSize kClientSize{465, 339};
    static constexpr int kPanelHeight = 76;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitSize();
    // The cell of frame `index` into the paint box.
    void ShowFrame(int32_t index);
    void ShowFirstFrame();
};

extern TfrmLoadSequence* frmLoadSequence;
