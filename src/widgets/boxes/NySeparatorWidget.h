#pragma once

#include <QWidget>

// A one-pixel rule in the border colour, across (horizontal) or down.
class NySeparatorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NySeparatorWidget(QWidget* parent = nullptr, bool horizontal = true);

    QSize sizeHint() const override;
    bool isHorizontal() const { return horizontal; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool horizontal;
};
