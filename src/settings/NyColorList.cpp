/*
 * Shows the bubble-colour page of one identity and previews each colour live. CreatePage adds a
 * "Custom color" row and one NyColorItemWidget for each palette entry, selects the row whose
 * colour equals the identity's current one, and remembers that colour in opening. Moving the
 * pointer onto a row sets its colour on the identity, a click steps back, and GoBack first gives
 * the identity the remembered colour. DeletePage disconnects every row it made and schedules it
 * for deletion, so each showing builds fresh rows.
 */
#include "settings/NyColorList.h"

#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "settings/NyColorItemWidget.h"
#include "settings/NyDialogs.h"

NyColorList::NyColorList(NyMasterUser* identity)
    : user(identity)
{
}

NyColorList::~NyColorList()
{
    // Only a page still shown has rows to release; the qualified call runs this class's cleanup
    // explicitly.
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyColorList::DeletePage(nullptr);
    }
}

void NyColorList::setIdentity(NyMasterUser* identity)
{
    user = identity;
}

void NyColorList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Color"));
    NyTitle_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyColorList - CreatePage\n");

    customRow = new NyStandardItemWidget(tr("Custom color"), QString(), false);
    customRow->setArrowVisible(true);
    connect(customRow, &NyItemWidget::itemClicked, this, &NyColorList::onCustomColor);
    Q_EMIT addWidget(*customRow, 0, Qt::Alignment());

    const NyStyle* style = NyStyle::instance();
    const QColor current = user ? user->getColor() : QColor();
    // Stops at the shorter of the two lists: with 8 palette colours and 6 names, only 6 rows
    // appear.
    for (int i = 0; i < style->palette.size() && i < style->paletteNames.size(); ++i) {
        auto* item = new NyColorItemWidget(style->palette.at(i), style->paletteNames.at(i), nullptr);
        if (user && item->color() == current)
            item->setSelected(true);
        connect(item, &NyColorItemWidget::colorItemEntered, this, &NyColorList::onColorItemEntered);
        connect(item, &NyItemWidget::itemClicked, this, &NyColorList::onColorItemClicked);
        items.append(item);
        Q_EMIT addWidget(*item, 0, Qt::Alignment());
    }
    if (user)
        opening = current;
}

void NyColorList::DeletePage(NyPageList* next)
{
    // Read before the base call, so the cleanup below runs only for a page that was shown when
    // DeletePage began.
    const bool wasShown = shown;
    NyTitle_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyColorList - DeletePage\n");
    // Released later: the page is left from inside the click of these rows.
    if (customRow) {
        disconnect(customRow, nullptr, this, nullptr);
        customRow->deleteLater();
        customRow = nullptr;
    }
    for (NyColorItemWidget* item : std::as_const(items)) {
        disconnect(item, nullptr, this, nullptr);
        item->deleteLater();
    }
    items.clear();
}

void NyColorList::GoBack(int further)
{
    // Hovering may have left a previewed colour on the identity; the colour remembered at
    // CreatePage is put back before the base navigation runs.
    if (user)
        user->setColor(opening);
    NyTitle_pageList::GoBack(further);
}

void NyColorList::onColorItemEntered(const NyColorItemWidget& item)
{
    if (user)
        user->setColor(item.color());
}

void NyColorList::onColorItemClicked()
{
    stepBack(0);
}

void NyColorList::onCustomColor()
{
    // Without an identity, the dialog is not opened at all.
    if (!user)
        return;
    const QColor chosen = NyDialogs::instance()->getColor(user->getColor());
    // The dialog runs its own loop: the page or its identity may have gone.
    if (!chosen.isValid() || !user || !shown)
        return;
    user->setColor(chosen);
    stepBack(0);
}
