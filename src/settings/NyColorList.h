#pragma once

#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/pages/NyTitle_pageList.h"

#include <QColor>
#include <QPointer>
#include <QVector>

class NyColorItemWidget;
class NyMasterUser;

// The page on which an identity chooses its bubble colour: "Custom color"
// opens the colour dialog, then one line per colour of the style's palette.
// The identity takes a colour as soon as the pointer is on its line; a
// click keeps it, going back gives the identity the colour it had when the
// page opened.
class NyColorList : public NyTitle_pageList
{
    Q_OBJECT
public:
    explicit NyColorList(NyMasterUser* identity);
    ~NyColorList() override;

    // The identity the page edits from its next showing on.
    void setIdentity(NyMasterUser* identity);
    NyMasterUser* identity() const { return user.data(); }

    // What the page shows while it is shown.
    NyStandardItemWidget* customItem() const { return customRow.data(); }
    const QVector<NyColorItemWidget*>& colorItems() const { return items; }
    const QColor& openingColor() const { return opening; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void GoBack(int further) override;

    void onColorItemEntered(const NyColorItemWidget& item);
    void onColorItemClicked();
    void onCustomColor();

private:
    QPointer<NyStandardItemWidget> customRow;
    QVector<NyColorItemWidget*> items;
    QColor opening = QColor(0, 0, 0, 0);
    QPointer<NyMasterUser> user;
};
