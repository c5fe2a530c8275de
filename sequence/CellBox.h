#pragma once
// Shows one cell of a frame sheet at natural size, straight from the sheet:
// no copy per frame, and no allocation however large a typed cell size is.
// Parts of the cell outside the sheet show white.

#include <QImage>
#include <QWidget>

class TCellBox : public QWidget {
    Q_OBJECT
public:
    TCellBox(const QString& name, QWidget* parent);
    void ShowCell(const QImage* sheet, const QRect& cell);
    // The cell as drawn, for a look at what is shown.
    QImage Frame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw(QPainter& painter, const QRect& area) const;
    const QImage* FSheet = nullptr;
    QRect FCell;
};
