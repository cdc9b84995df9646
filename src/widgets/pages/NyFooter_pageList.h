#pragma once

#include "widgets/pages/NyTitle_pageList.h"

#include <QPointer>

class NyFooterWidget;

// A page with a footer bar into which the page puts its buttons. The host
// puts the bar below its body while the page is shown; every showing gets a
// new, empty bar. Made plainly, the page is untitled: it shows no header
// bar (NyTitleFooter_pageList is the titled one).
class NyFooter_pageList : public NyTitle_pageList
{
    Q_OBJECT
public:
    NyFooter_pageList();
    ~NyFooter_pageList() override;

    // The bar of the current showing: derived pages add their buttons to it
    // right after calling this class's CreatePage.
    QPointer<NyFooterWidget> footer;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;

Q_SIGNALS:
    void setFooter(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void removeFooter(QWidget& widget);

protected:
    explicit NyFooter_pageList(bool titled);
};
