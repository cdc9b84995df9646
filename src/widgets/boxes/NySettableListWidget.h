#pragma once

#include <QBoxLayout>
#include <QVector>
#include <QWidget>

// A box that other code fills from outside. Every fill operation is a
// virtual slot, so that a derived box can redirect the filling (to an inner
// line, to a content column) and a page can fill any host through signals.
class NySettableListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NySettableListWidget(QBoxLayout::Direction direction, QWidget* parent = nullptr);
    ~NySettableListWidget() override;

    bool hasWidget(QWidget* widget) const;
    // The widgets added through the fill operations, in the order of the calls.
    const QVector<QWidget*>& trackedWidgets() const { return widgets; }
    QBoxLayout* boxLayout() const { return box; }

public Q_SLOTS:
    virtual void addWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    virtual void insertWidget(unsigned int index, QWidget* widget, int stretch = 0,
                              Qt::Alignment alignment = Qt::Alignment());
    virtual void addLayout(QLayout* layout, int stretch = 0);
    virtual void insertLayout(unsigned int index, QLayout* layout, int stretch = 0);
    virtual void removeWidget(QWidget* widget);
    virtual void removeWidgetAt(int index);
    virtual void removeItemAt(int index);
    virtual void clear();
    virtual int count();
    virtual void addSpacing(int size);
    virtual void insertSpacing(unsigned int index, int size);
    virtual void addStretch(int stretch = 0);
    virtual void insertStretch(unsigned int index, int stretch = 0);

Q_SIGNALS:
    void layoutResize(NySettableListWidget& widget);

protected:
    void resizeEvent(QResizeEvent* event) override;

    QBoxLayout* box;
    // In the order of the add and insert calls, not the visual order.
    QVector<QWidget*> widgets;
    QVector<QLayout*> layouts;
};
