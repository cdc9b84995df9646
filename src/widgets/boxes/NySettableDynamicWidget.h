/*
 * Declares a box that places its widgets in wrapping rows through a flow layout, keeping them in a
 * vector in order of addition.
 */
#pragma once

#include <QVector>
#include <QWidget>

class NySmartFrame_widget;

// A settable box whose widgets flow in wrapping rows.
class NySettableDynamicWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NySettableDynamicWidget(QWidget* parent = nullptr);
    ~NySettableDynamicWidget() override;

    int count() const;
    NySmartFrame_widget* flowLayout() const { return frame; }

public Q_SLOTS:
    // Stretch and alignment are ignored; the widget goes after the others.
    virtual void addWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    // Does nothing in the flow box; the widget is not added.
    virtual void insertWidget(unsigned int index, QWidget* widget, int stretch = 0,
                              Qt::Alignment alignment = Qt::Alignment());
    virtual void removeWidget(QWidget* widget);
    virtual void removeWidgetAt(int index);
    virtual void removeItemAt(int index);
    virtual void clear();

protected:
    NySmartFrame_widget* frame;
    QVector<QWidget*> widgets;
};
