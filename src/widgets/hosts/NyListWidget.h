#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPointer>

class NyBaseListWidget;
class NyFrontBuffer;
class NyPageList;
class NySettableLineWidget;
class QKeyEvent;

// The widget pages are shown in: an optional header, a body line (left
// widgets, the scrolling body, right widgets) and an optional footer, with a
// front widget and a paint layer that may float over the inside. It takes
// every request of its current page through the host slots, slides the new
// page in when the page changes, and passes key presses on.
class NyListWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    explicit NyListWidget(QWidget* parent = nullptr);
    ~NyListWidget() override;

    void clearList();
    void setBackWidget(QObject* widget);
    bool hasItem(QWidget* widget) const;
    void setFrontWidget(QWidget* widget);
    void clearFrontWidget();

    QSize sizeHint() const override;

    NyBaseListWidget* body;
    // Read by the owners of hosts when the page changes.
    QPointer<NyPageList> currentPage;
    QPointer<QObject> backWidget;
    QPointer<QWidget> frontWidget;
    NySettableLineWidget* bodyLine;
    NyFrontBuffer* frontBuffer;

public Q_SLOTS:
    virtual void setPage(NyPageList* page);
    virtual void deletePage(NyPageList* next);

    void onBackClick();
    void onAddWidget(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void onInsertWidget(unsigned int index, QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void onRemoveWidget(QWidget& widget);
    void onSetPage(NyPageList& page);
    void onClear();
    void onPageDelete(NyPageList& page);
    void onSelectWidget(int index);
    void onSetHeader(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void onRemoveHeader(QWidget& widget);
    void onSetFooter(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void onRemoveFooter(QWidget& widget);
    void onSetFrontWidget(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void onRemoveFrontWidget();
    void onSetLeft_widget(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void onRemoveLeft_widget(QWidget& widget);
    void onSetRight_widget(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void onRemoveRight_widget(QWidget& widget);

Q_SIGNALS:
    void pageSet(NyListWidget& host);
    void keyPressed(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // keyPressed is being handled: a key coming back from a field it was
    // handed to stops here.
    bool passingKey = false;
};
