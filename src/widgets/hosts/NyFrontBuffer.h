#pragma once

#include <QRect>
#include <QWidget>

class QPainter;

// A transparent layer over a page host on which a page draws over the list:
// painting it only hands an active painter to whoever listens.
class NyFrontBuffer : public QWidget
{
    Q_OBJECT
public:
    explicit NyFrontBuffer(QWidget* parent);

Q_SIGNALS:
    void paintMe(QPainter& painter, QRect rect);

protected:
    void paintEvent(QPaintEvent* event) override;
};
