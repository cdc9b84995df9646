#pragma once

#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/pages/NyTitle_pageList.h"
#include "widgets/text/NyInfoWidget.h"

#include <QPointer>
#include <QString>

// The "Report" page: the banner and a short text that asks for bug
// reports, helpers and suggestions, with the address to write to as a mail
// link.
class NyReportList : public NyTitle_pageList
{
    Q_OBJECT
public:
    NyReportList();
    ~NyReportList() override;

    // The setting "report/address" of nyData/nyConfig.ini when it is a plain
    // mail address, otherwise the product's own address.
    static QString reportAddress();
    // The page's text in the current language.
    static QString reportText();

    // What the page shows while it is shown; null otherwise.
    NyPictureWidget* bannerPicture() const { return banner.data(); }
    NyItemWidget* bannerRow() const { return bannerLine.data(); }
    NyInfoWidget* textWidget() const { return info.data(); }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;

private:
    QPointer<NyPictureWidget> banner;
    QPointer<NyItemWidget> bannerLine;
    QPointer<NyInfoWidget> info;
};
