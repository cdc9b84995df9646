#pragma once

#include "widgets/pages/NyTitle_pageList.h"

#include <QPointer>

class NyFooterWidget;

// A titled page with a footer bar into which the page puts its buttons.
// The host puts the bar below its body while the page is shown; every
// showing gets a new, empty bar.
class NyTitleFooter_pageList : public NyTitle_pageList
{
    Q_OBJECT
public:
    NyTitleFooter_pageList();
    ~NyTitleFooter_pageList() override;

    // The bar of the current showing: derived pages add their buttons to it
    // right after calling this class's CreatePage.
    QPointer<NyFooterWidget> footer;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;

Q_SIGNALS:
    void setFooter(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void removeFooter(QWidget& widget);
};
