#pragma once
#include <QDialog>
#include <QImage>

class QFrame;
class QLabel;
class QPushButton;

class TfrmAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Comments;
    QPushButton* OKButton;
};

// The 64 x 63, 256-colour picture of a Mandelbrot detail: the set black, its
// surroundings blue, green near the edge. Made with the program's own step.
QImage MakeProgramIcon();

extern TfrmAboutBox* frmAboutBox;
