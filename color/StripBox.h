#pragma once
// A preview strip: column i shows the colour of level i / width.

#include <QWidget>
#include <functional>

#include "core/ColorChannel.h"

class TStripBox : public QWidget {
    Q_OBJECT
public:
    TStripBox(const QString& name, QWidget* parent, std::function<TColor(long double)> colourAt);
    // Colour of column i, as the strip paints it.
    TColor ColumnColor(int i) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<TColor(long double)> FColourAt;
};
