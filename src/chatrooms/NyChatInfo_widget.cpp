/*
 * Builds an open room's information panel: a picture beside a column of three text lines and a
 * column of two buttons, laid over a backdrop stretched to the widget's size. onUpdateChat
 * refreshes the participant count, the subject and the saved-room button. It runs once at
 * construction, then on the room's member and subject changes and on the account's room-list
 * changes. The room menu the picture opens has no parent and is owned here.
 */
#include "chatrooms/NyChatInfo_widget.h"

#include "chatrooms/NyChatAction_menuList.h"
#include "core/NyLog.h"
#include "look/NyDisableWidget.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QImageReader>

namespace {

const char* const roomPicture = "nyData/nyIcon/iconChatBig.png";
const char* const addPicture = "nyData/nyIcon/iconAdd.png";
const char* const removePicture = "nyData/nyIcon/iconRemove.png";

// One text line in the light pseudo colour, left aligned and vertically centred, at the given size
// and weight.
NyTextWidget* makeLine(const QString& text, QWidget* parent, QSizePolicy policy, int points, bool bold)
{
    auto* line = new NyTextWidget(text, parent, policy, Qt::AlignLeft | Qt::AlignVCenter);
    line->setSize(points);
    line->setBold(bold);
    line->setColor(NyTextWidget::lightPseudoColor);
    return line;
}

}

NyChatInfo_widget::NyChatInfo_widget(NyChat* room, QWidget* parent)
    : NySettableColumnWidget(parent, QBoxLayout::TopToBottom)
    , chat(room)
{
    NyLog::instance()->trace("NyChatInfo_widget - NyChatInfo_widget\n");
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(10);

    // Made first, so every later child lies above it.
    backdrop = new NyDisableWidget(this);

    textColumn = new NySettableColumnWidget(this, QBoxLayout::TopToBottom);
    textColumn->boxLayout()->setSpacing(2);
    buttonColumn = new NySettableColumnWidget(this, QBoxLayout::TopToBottom);
    line = new NySettableLineWidget(this, QBoxLayout::LeftToRight);

    // The file's size is read without decoding the image, then fitted to pictureLimit; an
    // unreadable file gives an invalid size, which fittedPictureSize turns into 0 by 0.
    QSize size = fittedPictureSize(QImageReader(QString::fromLatin1(roomPicture)).size());
    picture = new NyPictureWidget(QString(), QSize(0, 0), this, true);
    picture->setPixmap(QString::fromLatin1(roomPicture), size, true);
    // An unreadable picture is replaced by the default one at its own size.
    if (size.isEmpty())
        size = QSize(picture->item.width(), picture->item.height());
    // The widget is the fitted size plus 2 each way, and taller by a shadow of a sixth of the
    // item's height: an item 192 high gives a shadow of 32, and a 192 by 192 size then gives a 194
    // by 226 widget.
    const int shadow = picture->item.height() / 6;
    picture->setFramed(true);
    picture->setShadowHeight(shadow);
    picture->setSize(QSize(size.width() + 2, size.height() + shadow + 2), true);

    const QString name = chat ? chat->getName() : QString();
    nameLine = makeLine(name, this, QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed), 11, true);
    countLine = makeLine(tr("Participants: ") + QString::number(chat ? chat->getUsers().size() : 0), this,
                         QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed), 8, false);
    // The subject: as wide as the column lets it be, whatever its length.
    thirdLine = makeLine(QString(), this, QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed), 8, false);
    textColumn->addWidget(nameLine, 0, Qt::Alignment());
    textColumn->addWidget(countLine, 0, Qt::Alignment());
    textColumn->addWidget(thirdLine, 0, Qt::Alignment());
    // A small minimum width lets the text column shrink far below its lines when the panel is
    // narrow.
    textColumn->setMinimumWidth(10);

    // The remove picture is only the first look; onUpdateChat sets the button's picture and its
    // click below.
    savedButton = new NyButtonWidget(tr("Chat"), this, QString::fromLatin1(removePicture));
    savedButton->boxLayout()->setContentsMargins(2, 2, 2, 2);
    savedButton->textWidget->setBold(true);
    closeButton = new NyButtonWidget(tr("Close"), this);
    closeButton->boxLayout()->setContentsMargins(2, 2, 2, 2);
    closeButton->textWidget->setBold(true);
    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyChatInfo_widget::onClose);

    buttonColumn->addWidget(savedButton, 0, Qt::AlignRight | Qt::AlignTop);
    buttonColumn->addStretch(10);
    buttonColumn->addWidget(closeButton, 0, Qt::AlignRight | Qt::AlignBottom);

    line->addWidget(picture, 0, Qt::AlignTop);
    line->addWidget(textColumn, 10, Qt::AlignLeft | Qt::AlignTop);
    line->addWidget(buttonColumn, 0, Qt::AlignRight);
    addWidget(line, 0, Qt::Alignment());

    // Made without a parent, so the destructor deletes it.
    actionMenu = new NyChatAction_menuList(chat);
    picture->setContextualPage(actionMenu);
    picture->clickable = true;
    picture->placement = 2;

    // Without a room nothing is connected, and the panel keeps showing zero participants and an
    // empty subject.
    if (chat) {
        connect(chat, &NyChat::chatUserAdded, this, &NyChatInfo_widget::onUpdateChat);
        connect(chat, &NyChat::chatUserRemoved, this, &NyChatInfo_widget::onUpdateChat);
        connect(chat, &NyChat::chatTopicUpdated, this, &NyChatInfo_widget::onUpdateChat);
        if (NyServiceInterpreter* account = chat->getAccount()) {
            connect(account, &NyServiceInterpreter::serviceChatAdded, this, &NyChatInfo_widget::onUpdateChat);
            connect(account, &NyServiceInterpreter::serviceChatRemoved, this, &NyChatInfo_widget::onUpdateChat);
        }
    }
    // One refresh now, so the saved-room button is wired before any signal comes.
    onUpdateChat();
}

NyChatInfo_widget::~NyChatInfo_widget()
{
    NyLog::instance()->trace("NyChatInfo_widget - ~NyChatInfo_widget\n");
    // The picture may still point at the menu: it goes first.
    picture->setContextualPage(nullptr);
    delete actionMenu;
    actionMenu = nullptr;
}

QSize NyChatInfo_widget::fittedPictureSize(QSize size)
{
    int w = qMax(size.width(), 0);
    int h = qMax(size.height(), 0);
    // Integer steps, the inner division first, as the picture sizes of the
    // program are computed everywhere.
    while (h > pictureLimit || w > pictureLimit) {
        if (w < h) {
            w = w * (pictureLimit * 100 / h) / 100;
            h = pictureLimit;
        } else {
            h = h * (pictureLimit * 100 / w) / 100;
            w = pictureLimit;
        }
    }
    return QSize(w, h);
}

void NyChatInfo_widget::onUpdateChat()
{
    NyLog::instance()->trace("NyChatInfo_widget - onUpdateChat\n");
    countLine->setText(tr("Participants: ") + QString::number(chat ? chat->getUsers().size() : 0));
    // Anybody's text, shown as plain text on one line.
    thirdLine->setText(chat ? chat->getTopic().simplified() : QString());
    // Every earlier connection from the button to this panel is dropped first, so after any number
    // of refreshes a click runs exactly one of add or remove.
    savedButton->disconnect(this);
    NyServiceInterpreter* account = chat ? chat->getAccount() : nullptr;
    // Saved is looked up by room name in the account on each refresh; without a room or account
    // the add picture shows, and its click then does nothing.
    const bool saved = account && account->findChat(chat->getName());
    savedButton->setText(tr("Chat"));
    if (saved) {
        savedButton->pictureWidget->setPixmap(QString::fromLatin1(removePicture), QSize(0, 0), false);
        connect(savedButton, &NyButtonWidget::buttonClicked, this, &NyChatInfo_widget::onRemoveChat);
    } else {
        savedButton->pictureWidget->setPixmap(QString::fromLatin1(addPicture), QSize(0, 0), false);
        connect(savedButton, &NyButtonWidget::buttonClicked, this, &NyChatInfo_widget::onAddChat);
    }
}

void NyChatInfo_widget::onAddChat()
{
    NyLog::instance()->trace("NyChatInfo_widget - onAddChat\n");
    if (chat && chat->getAccount())
        chat->getAccount()->addChat(chat->getName(), true);
}

void NyChatInfo_widget::onRemoveChat()
{
    NyLog::instance()->trace("NyChatInfo_widget - onRemoveChat\n");
    if (chat)
        NyChatController::instance()->removeChatContact(chat->getName(), chat->getAccount());
}

void NyChatInfo_widget::onClose()
{
    NyLog::instance()->trace("NyChatInfo_widget - onClose\n");
    // The panel only signals; it neither hides nor deletes itself.
    Q_EMIT closeInfo();
}

void NyChatInfo_widget::resizeEvent(QResizeEvent* event)
{
    NySettableColumnWidget::resizeEvent(event);
    // The backdrop is outside the layout, so each resize stretches it over the whole panel by
    // hand.
    backdrop->move(0, 0);
    backdrop->resize(size());
}
