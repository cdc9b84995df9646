#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPointer>

// A selectable clickable box holding one widget, painted as a button face
// whose top edge runs off the widget. It speaks the tab-button protocol:
// clicked on release, and one-of-many selection through onSelect.
class NyTopListWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    explicit NyTopListWidget(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    void setSelected(bool selected);

    bool hover = false;
    bool selected = false;
    QPointer<QWidget> child;

Q_SIGNALS:
    void clicked(QWidget& self);

public Q_SLOTS:
    void onSelect(QWidget& widget);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
