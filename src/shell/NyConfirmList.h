#pragma once

#include "widgets/pages/NyTitle_pageList.h"

#include <QPointer>
#include <QString>

class NyExpandWidget;
class NyItemWidget;
class NyStandardItemWidget;

// A full page that asks a yes-or-no question under the title "Confirm" and
// reports the answer to its owner as a number: 0 for "Yes please !", 1 for
// "No thanks !". The owner decides what follows.
class NyConfirmList : public NyTitle_pageList
{
    Q_OBJECT
public:
    // slotText names the owner's slot in connection form ("1name(unsigned
    // int)"); empty means "1onConfirmItemClicked(unsigned int)".
    NyConfirmList(QObject* owner, const QString& slotText, const QString& question, const QString& picture);
    ~NyConfirmList() override;

    QString question;
    // Beside the question, 16 by 16; none when empty. Owners may set it
    // before showing the page.
    QString picture;
    // The widgets of the current showing; null while the page is not shown.
    QPointer<NyExpandWidget> section;
    QPointer<NyStandardItemWidget> yesItem;
    QPointer<NyStandardItemWidget> noItem;

private:
    // Empty for the page's own answers.
    QString yesText;
    QString yesPicture;
    QString noText;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    // Replaces the question from the next showing on; the page title stays "Confirm".
    void setTitle(const QString& text) override;
    // What the pages that remove something ask: from the next showing on,
    // the question beside the picture, and the answers relabelled, the
    // first with the removal icon.
    void askDeletion(const QString& text, const QString& picturePath, const QString& deleteText,
                     const QString& cancelText);
    void onItemClicked(NyItemWidget& item);

Q_SIGNALS:
    void confirmItemClicked(uint answer);
};
