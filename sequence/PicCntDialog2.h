#pragma once
#include "sequence/PicCntDialog.h"

// The frame count dialog of the batch sequence zoom, with its warning text.
class TfrmPicCntDialog2 : public TfrmPicCntDialog {
    Q_OBJECT
public:
    explicit TfrmPicCntDialog2(QWidget* parent = nullptr);
    QLabel* Label2;
};

extern TfrmPicCntDialog2* frmPicCntDialog2;
