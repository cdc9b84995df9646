#pragma once

#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPointer>

class NyPageList;
class NySeparatorWidget;

// A collapsible section of a page: a header, a content column that a click
// on the header shows or hides, and a thin rule under it. The content is
// filled through the box operations or by a page the section hosts.
class NyExpandWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    NyExpandWidget(const QString& title, const QString& picturePath, QWidget* parent = nullptr);
    // Any widget may serve as the header; it then takes no clicks for the section.
    explicit NyExpandWidget(QWidget* header, QWidget* parent = nullptr);
    ~NyExpandWidget() override;

    void expand();
    void collapse();
    bool isCollapsed() const { return mode == EXPAND_WIDGET_COLLAPSED; }
    int expandMode() const { return mode; }
    void setLocked(bool on);
    bool isLocked() const { return locked; }
    void setSeparatorHidden(bool hidden);
    void setPage(NyPageList& page);
    NyPageList* currentPage() const;
    // Takes the page off and empties the content. Not the box operation of
    // the same name: through a plain box pointer, clear() still empties the
    // section's own box (header, content and rule).
    void clear(NyPageList* next = nullptr);

    QWidget* header = nullptr;
    NyExpandItemWidget* headerItem = nullptr;
    NySettableColumnWidget* content;
    NySeparatorWidget* separator = nullptr;

public Q_SLOTS:
    // The content column takes what is added, inserted or removed.
    void addWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment()) override;
    void insertWidget(unsigned int index, QWidget* widget, int stretch = 0,
                      Qt::Alignment alignment = Qt::Alignment()) override;
    void removeWidget(QWidget* widget) override;

    void onChangeMode();
    void onAddWidget(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void onInsertWidget(unsigned int index, QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void onRemoveWidget(QWidget& widget);
    void onSetPage(NyPageList& page);
    void onClear();
    void onPageDelete(NyPageList& page);

Q_SIGNALS:
    void expandModeUpdated(expandWidgetMode mode);

private:
    void createExpandWidget(QWidget* header);

    int mode = EXPAND_WIDGET_EXPANDED;
    QPointer<NyPageList> page;
    bool locked = false;
    bool separatorHidden = false;
};
