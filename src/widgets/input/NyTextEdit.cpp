/*
 * Turns Return into a send request and creates the Send and smiley buttons only while the pointer
 * is inside the edit. The two buttons live between enterEvent and leaveEvent, and their clicks are
 * passed on as the edit's own signals. Keys typed elsewhere can be routed through forwardKeyPress
 * so they get the same handling.
 */
#include "widgets/input/NyTextEdit.h"

#include "core/NyLog.h"
#include "widgets/controls/NyButtonWidget.h"

#include <QBoxLayout>
#include <QKeyEvent>

NyTextEdit::NyTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
}

NyTextEdit::~NyTextEdit()
{
    disconnect();
}

NyButtonWidget* NyTextEdit::hoverSendButton() const
{
    return sendButton;
}

NyButtonWidget* NyTextEdit::hoverSmileyButton() const
{
    return smileyButton;
}

void NyTextEdit::forwardKeyPress(QKeyEvent* event)
{
    // Goes through the override, so a forwarded Return also asks to send.
    keyPressEvent(event);
}

void NyTextEdit::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter is Qt::Key_Enter: it stays a line break.
    if (event->key() != Qt::Key_Return) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // Return on an empty edit is still consumed, so it neither breaks the line nor sends.
    if (!toPlainText().isEmpty())
        Q_EMIT textEnterPressed(*this);
}

void NyTextEdit::enterEvent(QEnterEvent* event)
{
    QTextEdit::enterEvent(event);
    // The buttons already exist, for example after a second enter with no leave between.
    if (sendButton)
        return;
    NyLog::instance()->trace("NyTextEdit - enterEvent\n");

    sendButton = new NyButtonWidget(tr("Send"), this);
    sendButton->rectangular = true;
    sendButton->boxLayout()->setContentsMargins(3, 3, 3, 3);
    // Shown first, so that it takes its preferred size.
    sendButton->show();
    // Aligned to the bottom-right corner one pixel past the edge. For a 200-pixel-wide edit and a
    // 50-pixel-wide button, x = 151.
    sendButton->move(width() - sendButton->width() + 1, height() - sendButton->height() + 1);
    connect(sendButton, &NyButtonWidget::buttonClicked, this, &NyTextEdit::onSendClick);

    smileyButton = new NyButtonWidget(QString(), this, QStringLiteral("nyData/nySmileys/smile.png"));
    smileyButton->rectangular = true;
    smileyButton->boxLayout()->setContentsMargins(3, 3, 3, 3);
    smileyButton->show();
    // Its right edge lies on the Send button's left column.
    smileyButton->move(sendButton->x() - (smileyButton->width() - 1), sendButton->y());
    connect(smileyButton, &NyButtonWidget::buttonClicked, this, &NyTextEdit::onSmileClick);
}

void NyTextEdit::leaveEvent(QEvent* event)
{
    QTextEdit::leaveEvent(event);
    if (!sendButton)
        return;
    // deleteLater lets the deletion wait for the event loop. Clearing the pointers now lets a
    // quick re-enter create fresh buttons.
    sendButton->deleteLater();
    sendButton = nullptr;
    if (smileyButton)
        smileyButton->deleteLater();
    smileyButton = nullptr;
}

void NyTextEdit::onSendClick()
{
    // The page decides whether there is anything to send.
    Q_EMIT textEnterPressed(*this);
}

void NyTextEdit::onSmileClick()
{
    Q_EMIT smileClick();
}
