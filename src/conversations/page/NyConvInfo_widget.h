#pragma once

#include "core/NySafeHtml.h"
#include "widgets/boxes/NySettableLineWidget.h"

#include <QPointer>
#include <QString>

class NyButtonWidget;
class NyContactUser;
class NyConvAction_menuList;
class NyConversation;
class NyDisableWidget;
class NyParagraphWidget;
class NyPictureWidget;
class NyServiceInterpreter;
class NySettableColumnWidget;
class NyTextWidget;

// The panel laid over a conversation's messages on a dark veil: the
// partner's framed picture (which opens the conversation menu), nick,
// status and login, and the buttons that add the partner to the account's
// list, block or unblock it and close the panel. It follows the partner's
// and the account's changes.
class NyConvInfo_widget : public NySettableLineWidget
{
    Q_OBJECT
public:
    NyConvInfo_widget(NyConversation* conversation, QWidget* parent = nullptr);
    ~NyConvInfo_widget() override;

    void fitPicture();

    // A contact on its account's list that the server accepted: it is one of
    // the account's active contacts and its in-list flag is set.
    static bool isAccepted(const NyContactUser* contact, const NyServiceInterpreter* account);
    // Another person's text, shown literally in a rich-text paragraph.
    static NySafeHtml shownText(const QString& plain);

    static constexpr int pictureLimit = 192;
    static constexpr int clickGuard = 500;

    NyPictureWidget* getPicture() const { return picture; }
    NyTextWidget* getNickLine() const { return nickLine; }
    NyParagraphWidget* getStatusParagraph() const { return statusParagraph; }
    NyParagraphWidget* getLoginParagraph() const { return loginParagraph; }
    NyButtonWidget* getAddButton() const { return addButton; }
    NyButtonWidget* getBlockButton() const { return blockButton; }
    NyButtonWidget* getCloseButton() const { return closeButton; }
    NyDisableWidget* getVeil() const { return veil; }
    NyConvAction_menuList* getMenu() const { return menu; }

Q_SIGNALS:
    void closeInfo();

public Q_SLOTS:
    void onUpdateUser();
    void onBlockContact();
    void onAddContact();
    void onClose();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The account's list changed: only a change of this partner's entry
    // shows here.
    void onAccountContactChanged(NyContactUser& changed);
    static void setButton(NyButtonWidget* button, const QString& text, const QString& icon);
    // The nick's colour on the veil, for the partner's state and the theme.
    void colourNick();

    // Not owned.
    QPointer<NyConversation> conversation;
    QPointer<NyContactUser> contact;
    QPointer<NyServiceInterpreter> account;
    NySettableColumnWidget* infoColumn;
    NySettableColumnWidget* buttonColumn;
    NyPictureWidget* picture;
    NyTextWidget* nickLine;
    NyParagraphWidget* statusParagraph;
    NyParagraphWidget* loginParagraph;
    NyButtonWidget* addButton;
    NyButtonWidget* blockButton;
    NyButtonWidget* closeButton;
    NyDisableWidget* veil;
    NyConvAction_menuList* menu;
    // What the block button offers now: true while it reads "Block contact".
    bool blockOffered = true;
    bool addHidden = false;
};
