/*
 * A full confirmation page builds, on each showing, a locked section holding the question, its
 * picture and two answer rows, and deletes them on teardown. The answer labels come from
 * askDeletion when set, or else "Yes please !" and "No thanks !". The first row emits
 * confirmItemClicked(0) and the second 1, to the slot linked at construction.
 */
#include "shell/NyConfirmList.h"

#include "core/NyLog.h"
#include "shell/NyConfirmConnect.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"

NyConfirmList::NyConfirmList(QObject* owner, const QString& slotText, const QString& questionText,
                             const QString& picturePath)
    : question(questionText)
    , picture(picturePath)
{
    // The page that asked never keeps a forward link to its confirmation.
    acceptsForward = false;
    NyConfirmConnect::link(this, owner, slotText);
}

NyConfirmList::~NyConfirmList()
{
    // A page still shown is taken down by the page base, which needs this
    // class's step while it still exists.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyConfirmList::CreatePage(QObject* newHost, NyPageList* previous)
{
    // The base's own setTitle is called by name, so the header always reads Confirm, while this
    // class's override only changes the question.
    NyTitle_pageList::setTitle(tr("Confirm"));
    NyTitle_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyConfirmList - CreatePage\n");

    section = new NyExpandWidget(question, picture, nullptr);
    section->setLocked(true);
    // Only the first answer can carry a picture; the second row never shows one.
    yesItem = new NyStandardItemWidget(yesText.isEmpty() ? tr("Yes please !") : yesText, yesPicture, false);
    noItem = new NyStandardItemWidget(noText.isEmpty() ? tr("No thanks !") : noText, QString(), false);
    // Each row goes into the section, not the page, and both clicks reach one slot that tells them
    // apart by address.
    for (NyStandardItemWidget* item : { yesItem.data(), noItem.data() }) {
        section->addWidget(item, 0, Qt::Alignment());
        connect(item, &NyItemWidget::itemClicked, this, &NyConfirmList::onItemClicked);
        item->setArrowVisible(true);
    }
    Q_EMIT addWidget(*section, 0, Qt::Alignment());
}

void NyConfirmList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyTitle_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyConfirmList - DeletePage\n");
    if (section)
        section->clear();
    for (NyStandardItemWidget* item : { yesItem.data(), noItem.data() }) {
        if (!item)
            continue;
        // Disconnected first, so a row that lives on until deleteLater runs can no longer answer.
        disconnect(item, nullptr, this, nullptr);
        item->hide();
        item->deleteLater();
    }
    yesItem = nullptr;
    noItem = nullptr;
    if (section) {
        section->hide();
        section->deleteLater();
    }
    section = nullptr;
}

void NyConfirmList::setTitle(const QString& text)
{
    question = text;
}

void NyConfirmList::askDeletion(const QString& text, const QString& picturePath, const QString& deleteText,
                                const QString& cancelText)
{
    question = text;
    picture = picturePath;
    yesText = deleteText;
    // yesPicture is never reset: after askDeletion, the first answer keeps the removal icon on
    // every later showing, even with an empty deleteText.
    yesPicture = QStringLiteral("nyData/nyIcon/iconRemove.png");
    noText = cancelText;
}

void NyConfirmList::onItemClicked(NyItemWidget& item)
{
    NyLog::instance()->trace("NyConfirmList - onItemClicked\n");
    // Any other item emits nothing.
    if (&item == yesItem.data())
        Q_EMIT confirmItemClicked(0);
    else if (&item == noItem.data())
        Q_EMIT confirmItemClicked(1);
}
