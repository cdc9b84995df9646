#pragma once

#include <QSizeGrip>

// A size grip that is never seen: the frameless windows still resize by it.
class NySizeGripWidget : public QSizeGrip
{
    Q_OBJECT
public:
    explicit NySizeGripWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
