#pragma once

#include "services/NyServiceInterpreter.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/pages/NyTitle_pageList.h"

#include <QHash>
#include <QPointer>
#include <QString>

class NyContactItem;
class NyContactUser;
class NyGlobalUser;

// The "About" page: the banner and the program's credits in three
// sections, each credit a row of a contact list. The credits belong to an
// account made for this showing alone, never registered, connected or
// saved; their rows leave the contact registry as soon as they exist, open
// no conversation and offer no menu. A double click on a credit with a web
// address opens that address.
class NyAboutList : public NyTitle_pageList
{
    Q_OBJECT
public:
    explicit NyAboutList(NyGlobalUser* profile);
    ~NyAboutList() override;

    // The web address of a credit: the setting "about/<key>" of
    // nyData/nyConfig.ini when present, otherwise the product's own.
    static QString creditAddress(const QString& key, const QString& builtIn);

    void addCoder(const QString& login, const QString& picture, const QString& label, const QString& web);
    void addRetired(const QString& name, const QString& picture, const QString& label, const QString& web);
    void addThanks(const QString& name, const QString& picture, const QString& label, const QString& web);

    // What the page shows while it is shown; null otherwise.
    NyPictureWidget* bannerPicture() const { return banner.data(); }
    NyExpandWidget* coderSection() const { return coders.data(); }
    NyExpandWidget* retiredSection() const { return retired.data(); }
    NyExpandWidget* thanksSection() const { return thanks.data(); }
    NyContactView_widget* coderView() const { return coderList.data(); }
    NyContactView_widget* retiredView() const { return retiredList.data(); }
    NyContactView_widget* thanksView() const { return thanksList.data(); }
    NyServiceInterpreter* pageAccount() const { return account.data(); }
    // Empty for a credit without one, or not of this showing.
    QString webAddress(NyContactUser* credit) const { return webAddresses.value(credit); }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onContactClicked(NyContactUser& contact);
    void onCoderAdded(NyContactItem& item);
    void onThanksAdded(NyContactItem& item);

private:
    NyContactUser* addCredit(NyContactView_widget* view, const QString& picture, const QString& label,
                             const QString& web);
    void styleRow(NyContactItem& item, int pictureSide, int mode);

    QPointer<NyPictureWidget> banner;
    QPointer<NyItemWidget> bannerLine;
    QPointer<NyExpandWidget> coders;
    QPointer<NyExpandWidget> retired;
    QPointer<NyExpandWidget> thanks;
    NyGlobalUser* globalUser;
    QPointer<NyServiceInterpreter> account;
    QPointer<NyContactView_widget> coderList;
    QPointer<NyContactView_widget> retiredList;
    QPointer<NyContactView_widget> thanksList;
    QHash<NyContactUser*, QString> webAddresses;
};
