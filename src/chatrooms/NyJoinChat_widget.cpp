/*
 * Builds the "join a chat" form and swaps it with a closed state. showClosedRow shows a lone "+
 * chat" button; JoinChat replaces it with rows for account, room, server, resulting address,
 * error, password and buttons; onReset tears these down and brings the button back. While open,
 * the form follows the account registry and rebuilds its account and server lists when accounts
 * connect, disconnect, register or unregister. Typing a room name lists up to suggestionLimit
 * matching saved rooms above the buttons, and the address row shows room@server. onConfirm checks
 * both fields, then either shows a room already open on the chosen account or asks that account to
 * open it and resets the form.
 */
#include "chatrooms/NyJoinChat_widget.h"

#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyChatContact.h"
#include "model/NyGlobalUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatList_widget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace {

// What the server field takes while typing: the characters of a domain name.
const QString serverPattern = QStringLiteral("[\\p{L}\\p{N}.-]*");

}

NyJoinChat_widget::NyJoinChat_widget(NyGlobalUser* owner, bool openAtOnce, QWidget* parent)
    : NySettableColumnWidget(parent)
    , profile(owner)
{
    boxLayout()->setSpacing(0);
    // openAtOnce builds the full form straight away instead of the "+ chat" button.
    if (openAtOnce)
        JoinChat();
    else
        showClosedRow();
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                &NyJoinChat_widget::onLanguageChanged);
}

void NyJoinChat_widget::onLanguageChanged()
{
    // A widget pointer is null while its part of the form is not built, so the lambda skips it and
    // only existing widgets are retranslated.
    const auto word = [](auto* widget, const QString& text) {
        if (widget)
            widget->setText(text);
    };
    word(joinChatButton, tr("+ chat"));
    word(titleRow ? titleRow->title : nullptr, tr("Join a chat"));
    word(whoRow ? whoRow->text : nullptr, tr("Who :"));
    word(roomRow ? roomRow->text : nullptr, tr("Room :"));
    word(serverRow ? serverRow->text : nullptr, tr("Server :"));
    word(addressRow ? addressRow->text : nullptr, tr("Address :"));
    word(moreSection && moreSection->headerItem ? moreSection->headerItem->title : nullptr, tr("More"));
    word(passRow ? passRow->text : nullptr, tr("Pass :"));
    word(cancelButton, tr("Cancel"));
    word(joinButton, tr("Join"));
    // Row 0 of the account combo is the "Anyone" entry; the account rows keep their nicks.
    if (serviceCombo && serviceCombo->count() > 0)
        serviceCombo->setItemText(0, tr("Anyone"));
}

NyJoinChat_widget::~NyJoinChat_widget()
{
    if (NyServiceController::exists())
        NyServiceController::instance()->disconnect(this);
    // Each suggested room is disconnected so that a room deleted later does not call back into a
    // destroyed form.
    for (NyChatList_widget* entry : std::as_const(suggestions))
        if (NyChatContact* room = entry->getRoom())
            room->disconnect(this);
    suggestions.clear();
    accountList.clear();
}

bool NyJoinChat_widget::isValidRoom(const QString& room)
{
    static const QRegularExpression refused(QStringLiteral("[@/\\s]"));
    return !room.contains(refused);
}

bool NyJoinChat_widget::isValidServer(const QString& server)
{
    // anchoredPattern makes the whole text match: "conf.example.org" passes, "conf example" fails.
    // An empty text matches too, because the pattern allows zero characters; checkParameter tests
    // for emptiness before calling this.
    static const QRegularExpression allowed(QRegularExpression::anchoredPattern(serverPattern));
    return allowed.match(server).hasMatch();
}

void NyJoinChat_widget::showClosedRow()
{
    joinChatRow = new NySettableLineWidget;
    joinChatRow->boxLayout()->setContentsMargins(2, 2, 2, 2);
    joinChatButton = new NyButtonWidget(tr("+ chat"));
    joinChatRow->addWidget(joinChatButton, 0, Qt::AlignLeft);
    addWidget(joinChatRow);
    connect(joinChatButton, &NyButtonWidget::buttonClicked, this, &NyJoinChat_widget::onJoinChat);
}

void NyJoinChat_widget::dropClosedRow()
{
    if (!joinChatRow)
        return;
    // The button is disconnected before its deferred deletion, so a late click cannot call
    // onJoinChat again.
    joinChatButton->disconnect(this);
    removeWidget(joinChatRow);
    joinChatRow->hide();
    joinChatRow->deleteLater();
    joinChatRow = nullptr;
    joinChatButton = nullptr;
}

void NyJoinChat_widget::JoinChat()
{
    // Nothing is built when the form is already open, when there is no profile, or when the
    // profile has no XMPP account, connected or not.
    if (isOpen() || !profile || profile->getXmppAccounts().isEmpty())
        return;
    NyLog::instance()->trace("NyJoinChat_widget - JoinChat\n");
    // The server field takes domain characters only; the room name is
    // checked on confirmation, so that a typed "room@server" is explained
    // rather than silently cut; a password takes any character.
    serverValidator = new QRegularExpressionValidator(QRegularExpression(serverPattern), this);
    dropClosedRow();

    titleRow = new NyExpandItemWidget(tr("Join a chat"), QString());
    titleRow->setLocked(true);
    closeButton = new NyButtonWidget(tr("x"));
    if (closeButton->textWidget)
        closeButton->textWidget->setBold(true);
    titleRow->addWidget(closeButton, 0, Qt::AlignRight);
    addWidget(titleRow);

    serviceCombo = new QComboBox;
    // After filling, row 0 is "Anyone" and row i (i ≥ 1) stands for accountList[i-1], a mapping
    // the slots below rely on.
    populateServiceCombo();
    whoRow = new NyStandardItemWidget(tr("Who :"), QString(), false);
    whoRow->addWidget(serviceCombo, 10);
    addWidget(whoRow);

    roomEdit = new QLineEdit;
    roomEdit->setMaxLength(fieldLimit);
    roomRow = new NyStandardItemWidget(tr("Room :"), QString(), false);
    roomRow->addWidget(roomEdit, 10);
    addWidget(roomRow);

    serverCombo = new QComboBox;
    serverCombo->setEditable(true);
    // NoInsert keeps typed servers out of the list.
    serverCombo->setInsertPolicy(QComboBox::NoInsert);
    serverCombo->lineEdit()->setMaxLength(fieldLimit);
    serverCombo->lineEdit()->setValidator(serverValidator);
    // A null account fills the list from all the profile's XMPP accounts.
    populateServerCombo(nullptr);
    serverRow = new NyStandardItemWidget(tr("Server :"), QString(), false);
    serverRow->addWidget(serverCombo, 10);
    addWidget(serverRow);

    addressText = new NyTextWidget(QString(), nullptr, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter);
    addressText->setBold(true);
    addressRow = new NyStandardItemWidget(tr("Address :"), QString(), false);
    addressRow->addWidget(addressText, 0, Qt::AlignLeft | Qt::AlignVCenter);
    addressRow->addTextWidget(addressText);
    addressRow->addStretch(10);
    addWidget(addressRow);
    // The address row stays hidden until a room name is typed; updateAddress shows it.
    addressRow->hide();

    message = new NyMessageWidget(NySafeHtml(), QStringLiteral("nyData/nyIcon/iconNyvora.png"), false, 0, nullptr);
    errorLine = new NyItemWidget;
    errorLine->addWidget(message, 0);
    addWidget(errorLine);
    // The error line stays hidden until showError reports a failed check.
    errorLine->hide();

    moreSection = new NyExpandWidget(tr("More"), QString());
    // The password section starts collapsed.
    moreSection->collapse();
    moreSection->headerItem->setHighlighted(0);
    moreSection->setSeparatorHidden(true);
    passEdit = new QLineEdit;
    passEdit->setEchoMode(QLineEdit::Password);
    passEdit->setMaxLength(fieldLimit);
    passRow = new NyStandardItemWidget(tr("Pass :"), QString(), false);
    passRow->addWidget(passEdit, 10);
    moreSection->addWidget(passRow);
    addWidget(moreSection);

    buttonRow = new NySettableLineWidget;
    buttonRow->boxLayout()->setContentsMargins(2, 2, 2, 2);
    buttonRow->addStretch(10);
    cancelButton = new NyButtonWidget(tr("Cancel"));
    joinButton = new NyButtonWidget(tr("Join"));
    buttonRow->addWidget(cancelButton, 0, Qt::AlignRight);
    buttonRow->addWidget(joinButton, 0, Qt::AlignRight);
    addWidget(buttonRow);

    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyJoinChat_widget::onReset);
    connect(cancelButton, &NyButtonWidget::buttonClicked, this, &NyJoinChat_widget::onReset);
    connect(joinButton, &NyButtonWidget::buttonClicked, this, &NyJoinChat_widget::onConfirm);
    NyServiceController* registry = NyServiceController::instance();
    connect(registry, &NyServiceController::serviceConnected, this, &NyJoinChat_widget::onServiceUpdate);
    connect(registry, &NyServiceController::serviceDisconnected, this, &NyJoinChat_widget::onServiceUpdate);
    connect(registry, &NyServiceController::serviceRegistered, this, &NyJoinChat_widget::onServiceUpdate);
    connect(registry, &NyServiceController::serviceUnregistered, this, &NyJoinChat_widget::onServiceUpdate);
    // These handlers are connected only after the combos and the room field are filled, so filling
    // them here never calls them on a half-built form.
    connect(serviceCombo, &QComboBox::currentIndexChanged, this, &NyJoinChat_widget::onServiceChanged);
    connect(roomEdit, &QLineEdit::textChanged, this, &NyJoinChat_widget::onTextChanged);
    connect(serverCombo, &QComboBox::editTextChanged, this, &NyJoinChat_widget::onServerChanged);
    roomEdit->setFocus(Qt::OtherFocusReason);
}

void NyJoinChat_widget::onJoinChat()
{
    JoinChat();
}

void NyJoinChat_widget::populateServiceCombo()
{
    // accountList is refreshed even without a combo; it holds only connected XMPP accounts, and it
    // is empty when there is no profile.
    accountList = profile ? profile->getConnectedXmppAccounts() : QVector<NyServiceInterpreter*>();
    if (!serviceCombo)
        return;
    serviceCombo->addItem(tr("Anyone"));
    for (NyServiceInterpreter* account : std::as_const(accountList))
        serviceCombo->addItem(QIcon(account->getIcon()), account->nickFromLogin(QString()));
}

void NyJoinChat_widget::populateServerCombo(NyServiceInterpreter* account)
{
    if (!serverCombo)
        return;
    serverCombo->clear();
    QStringList servers;
    if (account) {
        for (const QString& server : account->getChatServers())
            servers.append(server);
    } else if (profile) {
        // The connected accounts' servers first: the field starts with the
        // conference service of a connected account's own server.
        const QVector<NyServiceInterpreter*> xmpp = profile->getXmppAccounts();
        // Connected accounts are scanned first, then the others, and each server is kept once. For
        // example, connected A lists "conf.a" and disconnected B lists "conf.a" and "conf.b",
        // giving "conf.a", "conf.b".
        for (const bool connected : { true, false })
            for (NyServiceInterpreter* other : xmpp)
                if (other->isConnected() == connected)
                    for (const QString& server : other->getChatServers())
                        if (!servers.contains(server))
                            servers.append(server);
    }
    serverCombo->addItems(servers);
    // The first server is selected. With no servers the field stays empty and the user must type
    // one.
    if (!servers.isEmpty())
        serverCombo->setCurrentIndex(0);
    fitServerList();
}

void NyJoinChat_widget::fitServerList()
{
    if (!serverCombo)
        return;
    // Left as it is, the list opens as wide as the field and cuts names in
    // their middle: services that differ there ("conference.example" and
    // "conference2.example") would read alike in a narrow form.
    QAbstractItemView* list = serverCombo->view();
    // The widest entry sets the width, plus the scroll bar's width when the list holds more
    // entries than it shows at once. qMax stops a negative hint from becoming the minimum width.
    int widest = list->sizeHintForColumn(0);
    if (serverCombo->count() > serverCombo->maxVisibleItems())
        widest += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(qMax(0, widest));
}

void NyJoinChat_widget::onServiceUpdate()
{
    if (!serviceCombo)
        return;
    NyLog::instance()->trace("NyJoinChat_widget - onServiceUpdate\n");
    // Clearing and refilling sets the current row back to "Anyone", so a chosen account is not
    // kept across a rebuild.
    serviceCombo->clear();
    populateServiceCombo();
    populateServerCombo(nullptr);
    // Suggestions and the address are recomputed for the new account list.
    onTextChanged(roomText());
}

void NyJoinChat_widget::onServiceChanged(int index)
{
    if (!serviceCombo)
        return;
    // Suggestions depend on the chosen account, so they are rebuilt. During a clear the index is
    // -1, and neither server branch runs.
    onTextChanged(roomText());
    if (index == 0)
        populateServerCombo(nullptr);
    else if (index >= 1 && index <= accountList.size())
        populateServerCombo(accountList.at(index - 1));
    if (roomEdit)
        roomEdit->setFocus(Qt::OtherFocusReason);
}

void NyJoinChat_widget::onTextChanged(const QString& text)
{
    // The suggestions are rebuilt from scratch on every keystroke; an empty name shows none.
    clearChats();
    if (!text.isEmpty())
        populateChat(text);
    updateAddress();
}

void NyJoinChat_widget::onServerChanged(const QString&)
{
    updateAddress();
}

void NyJoinChat_widget::populateChat(const QString& text)
{
    if (!serviceCombo || !buttonRow)
        return;
    const int index = serviceCombo->currentIndex();
    QVector<NyChatContact*> candidates;
    // "Anyone" searches all the profile's chat contacts; an account row searches only that
    // account's chats.
    if (index == 0 && profile)
        candidates = profile->getChatContacts();
    else if (index >= 1 && index <= accountList.size())
        candidates = accountList.at(index - 1)->getChats();
    for (NyChatContact* room : std::as_const(candidates)) {
        // The list stops at suggestionLimit entries.
        if (suggestions.size() >= suggestionLimit)
            break;
        // Matching is a case-insensitive substring test, so "lob" finds "Lobby".
        if (!room->roomName().contains(text, Qt::CaseInsensitive))
            continue;
        auto* entry = new NyChatList_widget(room, this);
        entry->setIconSize(QSize(16, 16));
        entry->setSizeMode(0);
        entry->updateLayout();
        // Each entry is inserted at the button row's current index, so it lands just above the
        // buttons and after the earlier entries, and their order is kept.
        insertWidget(uint(boxLayout()->indexOf(buttonRow)), entry);
        entry->show();
        suggestions.append(entry);
        // A suggested room that is deleted triggers a full rebuild through onChatDeleted.
        connect(room, &NyChatContact::chatContactDeleted, this, &NyJoinChat_widget::onChatDeleted);
    }
}

void NyJoinChat_widget::clearChats()
{
    for (NyChatList_widget* entry : std::as_const(suggestions)) {
        if (NyChatContact* room = entry->getRoom())
            disconnect(room, &NyChatContact::chatContactDeleted, this, &NyJoinChat_widget::onChatDeleted);
        // Entries leave the layout at once and are deleted later by the event loop.
        removeWidget(entry);
        entry->hide();
        entry->deleteLater();
    }
    suggestions.clear();
}

void NyJoinChat_widget::onChatDeleted()
{
    clearChats();
    populateChat(roomText());
}

void NyJoinChat_widget::updateAddress()
{
    if (!addressRow)
        return;
    const QString room = roomText();
    if (room.isEmpty()) {
        addressRow->hide();
        return;
    }
    addressText->setText(room + QLatin1Char('@') + serverText());
    addressRow->show();
}

QString NyJoinChat_widget::roomText() const
{
    return roomEdit ? roomEdit->text() : QString();
}

QString NyJoinChat_widget::serverText() const
{
    return serverCombo ? serverCombo->currentText() : QString();
}

void NyJoinChat_widget::showError(const QString& text, NyStandardItemWidget* row)
{
    // The text is passed through NyHtmlSanitizer::clean before it is shown.
    message->setText(NyHtmlSanitizer::clean(text), true);
    errorLine->show();
    row->setSelected(true);
}

bool NyJoinChat_widget::checkParameter()
{
    if (!isOpen())
        return false;
    // Both rows are unmarked first, so only the row of the check that fails stays marked.
    roomRow->setSelected(false);
    serverRow->setSelected(false);
    const QString room = roomText();
    const QString server = serverText();
    // The checks run in a fixed order: empty room, empty server, room characters, server
    // characters. Only the first failure is reported; for example, room "lobby@conf" with a server
    // gives the "@" message.
    if (room.isEmpty()) {
        showError(tr("Please enter a room."), roomRow);
        return false;
    }
    if (server.isEmpty()) {
        showError(tr("Please enter a server."), serverRow);
        return false;
    }
    if (!isValidRoom(room)) {
        showError(tr("A room name holds no \"@\", \"/\" or space: put the server in the Server field."), roomRow);
        return false;
    }
    if (!isValidServer(server)) {
        showError(tr("A server name holds only letters, digits, \"-\" and \".\"."), serverRow);
        return false;
    }
    return true;
}

void NyJoinChat_widget::onConfirm()
{
    NyLog::instance()->trace("NyJoinChat_widget - onConfirm\n");
    if (!checkParameter())
        return;
    const int index = serviceCombo->currentIndex();
    NyServiceInterpreter* account = nullptr;
    // An account row maps to accountList[index-1]. "Anyone" takes the first connected account.
    // With no connected account nothing happens and no message is shown.
    if (index >= 1 && index <= accountList.size())
        account = accountList.at(index - 1);
    else if (index == 0 && !accountList.isEmpty())
        account = accountList.first();
    if (!account)
        return;
    const QString name = roomText() + QLatin1Char('@') + serverText();
    NyChatController* rooms = NyChatController::instance();
    // A room already open on that account is only selected, and the form stays open with its
    // fields.
    if (rooms->findChat(account, name)) {
        // Already open on that account: nothing to send, the room is shown.
        rooms->SelectChat(account, name);
        return;
    }
    // The password is passed even when empty, and the form is reset right after the request.
    account->OpenChat(name, passEdit->text());
    onReset();
}

void NyJoinChat_widget::onReset()
{
    NyLog::instance()->trace("NyJoinChat_widget - onReset\n");
    if (isOpen()) {
        if (NyServiceController::exists())
            NyServiceController::instance()->disconnect(this);
        addressRow->removeTextWidget(addressText);
        const QList<QWidget*> rows { titleRow, whoRow, roomRow, serverRow, addressRow, errorLine, moreSection,
                                     buttonRow };
        for (QWidget* row : rows)
            removeWidget(row);
        // Rows and their inner widgets are all disconnected, hidden and deleted later. The
        // pointers are then nulled, and the slots and onLanguageChanged test them for null.
        for (QWidget* widget : rows + QList<QWidget*> { closeButton, serviceCombo, roomEdit, serverCombo,
                                                        addressText, message, passEdit, passRow, cancelButton,
                                                        joinButton }) {
            widget->disconnect(this);
            widget->hide();
            widget->deleteLater();
        }
        titleRow = nullptr;
        closeButton = nullptr;
        serviceCombo = nullptr;
        whoRow = nullptr;
        roomEdit = nullptr;
        roomRow = nullptr;
        serverCombo = nullptr;
        serverRow = nullptr;
        addressText = nullptr;
        addressRow = nullptr;
        message = nullptr;
        errorLine = nullptr;
        moreSection = nullptr;
        passEdit = nullptr;
        passRow = nullptr;
        cancelButton = nullptr;
        joinButton = nullptr;
        buttonRow = nullptr;
        showClosedRow();
    }
    // Suggestions are cleared and reseted is emitted whether or not the form was open.
    clearChats();
    delete serverValidator;
    Q_EMIT reseted();
}

void NyJoinChat_widget::keyPressEvent(QKeyEvent* event)
{
    // The main keyboard's Return confirms; the keypad's Enter does not.
    if (event->key() == Qt::Key_Return)
        onConfirm();
    // Every key is accepted, so none reaches the parent widget.
    event->accept();
}

void NyJoinChat_widget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor fill = NyStyle::instance()->borderColor;
    // The whole widget is tinted with the style's border colour at alpha 50 of 255.
    fill.setAlpha(50);
    NyPainterController::instance()->paintRect(painter, rect(), fill, false);
}
