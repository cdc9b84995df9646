#include "conversations/NyConversationList.h"

#include "conversations/input/NyConvInput_widget.h"
#include "conversations/input/NyTextEdit.h"
#include "conversations/messages/NyConversationView_widget.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

NyConversationList::NyConversationList(NyConversation* owner)
    : conversation(owner)
{
}

NyConversationList::~NyConversationList()
{
    delete widget;
}

QWidget* NyConversationList::getWidget()
{
    if (widget)
        return widget;
    widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* messages = new QScrollArea;
    messages->setWidgetResizable(true);
    messages->setFrameShape(QFrame::NoFrame);
    messages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messages->setWidget(new NyConversationView_widget(conversation));
    // The newest message stays in sight.
    QScrollBar* bar = messages->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int end) { bar->setValue(end); });
    column->addWidget(messages, 10);

    auto* input = new NyConvInput_widget;
    input->textEdit->setMaximumHeight(80);
    column->addWidget(input, 0);
    NyTextEdit* edit = input->textEdit;
    QObject::connect(edit, &NyTextEdit::textChanged, widget, [this, edit] {
        conversation->setInputText(edit->toPlainText());
    });
    QObject::connect(edit, &NyTextEdit::textEnterPressed, widget, [this](NyTextEdit& from) { send(from); });
    return widget;
}

void NyConversationList::send(NyTextEdit& edit)
{
    const QString text = edit.toPlainText();
    // Line feeds, tabs and spaces alone are no message: they stay in the input.
    if (text.trimmed().isEmpty())
        return;
    NyServiceInterpreter* account = conversation->getAccount();
    NyMasterUser* identity = conversation->getIdentity();
    if (!account || !identity || !account->isConnected() || !account->getManager())
        return;
    // The message comes back from the library as a sent one and is shown then.
    account->getManager()->ConversationWrite(account->getAccountId(), conversation->getName(), account->getLogin(),
                                             identity->formatMessage(text));
    edit.clear();
}
