/*
 * Wires a message page's input box and message list to the hooks its derived pages fill in. Return
 * goes through isBlank and sendMessage, and each text change goes to keepTypedText. Keys pressed
 * over the message list move into the input. The header card's backClick reaches onShowInfo.
 * writeMessage is the shared sending step. disconnectParts cuts the links from the parts back to
 * the page, and the destructor runs it.
 */
#include "shell/messages/NyMessagePageWidget.h"

#include "app/NyClientController.h"
#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"
#include "shell/NyBaseContactWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyScrollAreaWidget.h"
#include "widgets/input/NyConvInput_widget.h"
#include "widgets/input/NyTextEdit.h"

#include <QKeyEvent>

namespace {

// Line feeds, tabs and spaces alone are no message.
bool isBlank(const QString& text)
{
    // An empty text counts as blank; other white space, such as a carriage return, makes it a
    // message.
    for (const QChar c : text)
        if (c != QLatin1Char('\n') && c != QLatin1Char('\t') && c != QLatin1Char(' '))
            return false;
    return true;
}

}

NyMessagePageWidget::NyMessagePageWidget(QWidget* parent)
    : NySettableLayout(parent)
    , messageHost(new NyListWidget(this))
    , input(new NyConvInput_widget(this))
{
    // New messages scroll into view.
    messageHost->body->scrollArea->followsEnd = true;
    connect(input->textEdit, &NyTextEdit::textEnterPressed, this, &NyMessagePageWidget::onTextEnterPressed);
    connect(input->textEdit, &NyTextEdit::textChanged, this, &NyMessagePageWidget::onTextChanged);
    connect(messageHost, &NyListWidget::keyPressed, this, &NyMessagePageWidget::onKeyPressed);
}

NyMessagePageWidget::~NyMessagePageWidget()
{
    disconnectParts();
}

void NyMessagePageWidget::disconnectParts()
{
    // First drops every connection of the page's own signals, then each part's connections into
    // the page one by one.
    disconnect();
    if (input && input->textEdit)
        disconnect(input->textEdit, nullptr, this, nullptr);
    disconnect(messageHost, nullptr, this, nullptr);
    // header stays null until setUpHeader has run.
    if (header)
        disconnect(header, nullptr, this, nullptr);
}

void NyMessagePageWidget::setUpHeader(NyBaseContactWidget* card, NyPageList* menu)
{
    header = card;
    card->setCloseButtonDisabled(false);
    card->photo->setContextualPage(menu);
    card->photo->clickable = true;
    card->photo->placement = 2;
    connect(card, &NyBaseContactWidget::backClick, this, &NyMessagePageWidget::onShowInfo);
}

NyTextEdit* NyMessagePageWidget::inputEdit() const
{
    return input->textEdit;
}

void NyMessagePageWidget::onTextEnterPressed(NyTextEdit& edit)
{
    NyLog::instance()->trace("NyMessagePageWidget - onTextEnterPressed\n");
    // The input is cleared only when sendMessage accepts the text; a refusal leaves it there to
    // try again.
    const QString text = edit.toPlainText();
    // A blank text stays in the input.
    if (!isBlank(text) && sendMessage(text))
        edit.clear();
}

bool NyMessagePageWidget::writeMessage(NyServiceInterpreter* account, NyMasterUser* identity, const QString& to,
                                       const QString& text)
{
    // A null account gives no manager, so it fails before any write, as a null identity does.
    NyServiceManager* manager = account ? account->getManager() : nullptr;
    if (!identity || !manager)
        return false;
    // The account's own login goes along as the sender.
    manager->ConversationWrite(account->getAccountId(), to, account->getLogin(), identity->formatMessage(text));
    return true;
}

void NyMessagePageWidget::onTextChanged()
{
    keepTypedText(input->textEdit->toPlainText());
}

void NyMessagePageWidget::onKeyPressed(QKeyEvent* event)
{
    // With text chosen in the messages, keys stay there (to copy it).
    if (!event || NyClientController::instance()->textBrowserHasSelection())
        return;
    // Focus moves first, so the replayed key lands in the input and not in the message list.
    input->textEdit->setFocus(Qt::OtherFocusReason);
    input->textEdit->forwardKeyPress(event);
}

void NyMessagePageWidget::showEvent(QShowEvent* event)
{
    NySettableLayout::showEvent(event);
    // Focus is set after the base handling of the show.
    input->textEdit->setFocus(Qt::OtherFocusReason);
}
