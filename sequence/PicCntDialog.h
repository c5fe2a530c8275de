#pragma once
// The frame count dialog of a sequence zoom.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TUpDown;

class TfrmPicCntDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPicCntDialog(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* edtPicCnt;
    TUpDown* UpDown1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    TfrmPicCntDialog(QWidget* parent, const QString& name, const QString& caption, int w, int h);
};

// Shows the dialog; on OK the count text is converted and stored in count.
int AskPicCnt(TfrmPicCntDialog* dialog, int32_t& count);

extern TfrmPicCntDialog* frmPicCntDialog;
