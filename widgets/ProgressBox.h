#pragma once
// A progress display with a cancel button that never runs an event loop of
// its own (QProgressDialog::setValue does, when modal): it only shows what it
// is told. Window-modal, so that the window it belongs to stays as it is
// while the work runs. A cancel hides it for good.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TProgressBox : public QDialog {
    Q_OBJECT
public:
    TProgressBox(QWidget* parent, const QString& name, const QString& caption, const QString& label, int maximum);
    void SetValue(int value);
    int Value() const;
    int Maximum() const;
    QString LabelText() const;
    void SetLabelText(const QString& text);
    QPushButton* CancelButton() const { return FCancel; }
    bool WasCanceled() const { return FCanceled; }

signals:
    void canceled();

protected:
    // Esc and the window's close button cancel, as the button does.
    void reject() override;

private:
    QLabel* FLabel;
    QProgressBar* FBar;
    QPushButton* FCancel;
    bool FCanceled = false;
};
