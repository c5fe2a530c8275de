#pragma once
// The playback dialog: loads a frame sheet and plays its frames in a loop.

#include <QDialog>

class TfrmLoadSequence : public QDialog {
public:
    explicit TfrmLoadSequence(QWidget* parent = nullptr);
};

extern TfrmLoadSequence* frmLoadSequence;
