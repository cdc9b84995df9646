#pragma once

#include "model/NyChat.h"
#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPointer>

class NyButtonWidget;
class NyChatAction_menuList;
class NyDisableWidget;
class NyPictureWidget;
class NySettableLineWidget;
class NyTextWidget;

// The information panel of an open room, laid over its messages: the large
// room picture (a click opens the room's menu), the room name, the number of
// participants, the room's subject on one line, a button that saves the room in its account's list or drops
// it from there, and "Close". It follows the room's members and the
// account's saved rooms while it lives; whoever shows it releases it after
// closeInfo().
class NyChatInfo_widget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    NyChatInfo_widget(NyChat* chat, QWidget* parent = nullptr);
    ~NyChatInfo_widget() override;

    // The largest side the room picture is shown at.
    static constexpr int pictureLimit = 192;
    // The size a picture of that size is shown at, sides in proportion.
    static QSize fittedPictureSize(QSize size);

    NyPictureWidget* getPicture() const { return picture; }
    NyTextWidget* getNameLine() const { return nameLine; }
    NyTextWidget* getCountLine() const { return countLine; }
    NyTextWidget* getTopicLine() const { return thirdLine; }
    NyButtonWidget* getSavedButton() const { return savedButton; }
    NyButtonWidget* getCloseButton() const { return closeButton; }
    NyChatAction_menuList* getActionMenu() const { return actionMenu; }

Q_SIGNALS:
    void closeInfo();

public Q_SLOTS:
    void onUpdateChat();
    void onAddChat();
    void onRemoveChat();
    void onClose();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<NyChat> chat;
    NySettableColumnWidget* textColumn;
    NySettableColumnWidget* buttonColumn;
    NySettableLineWidget* line;
    NyPictureWidget* picture;
    NyTextWidget* nameLine;
    NyTextWidget* countLine;
    NyTextWidget* thirdLine;
    NyButtonWidget* savedButton;
    NyButtonWidget* closeButton;
    NyDisableWidget* backdrop;
    NyChatAction_menuList* actionMenu = nullptr;
};
