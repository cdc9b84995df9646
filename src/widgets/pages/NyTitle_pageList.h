#pragma once

#include "widgets/pages/NyPageList.h"

#include <QPointer>

class NyListTitle;

// A page with a header bar: its title between a previous-page button and a
// next-page button. The host puts the bar above its body while the page is
// shown; a new bar is made for every showing. A derived page that goes
// without the bar (an untitled footed page) says so when it is made.
class NyTitle_pageList : public NyPageList
{
    Q_OBJECT
public:
    NyTitle_pageList();
    ~NyTitle_pageList() override;

    // The bar of the current showing; not used while the page is not shown.
    QPointer<NyListTitle> header;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void setTitle(const QString& text) override;

Q_SIGNALS:
    void setHeader(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void removeHeader(QWidget& widget);

protected:
    explicit NyTitle_pageList(bool titled);

private:
    bool titled = true;
};
