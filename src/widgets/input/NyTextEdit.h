#pragma once

#include <QPointer>
#include <QTextEdit>

class NyButtonWidget;

// The edit in which a message is typed. Return, whatever the modifiers,
// asks for the text to be sent instead of breaking the line; the keypad's
// Enter breaks the line. While the pointer is over the edit, a "Send"
// button and a smiley button sit at its bottom right.
class NyTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit NyTextEdit(QWidget* parent = nullptr);
    ~NyTextEdit() override;

    // Runs the edit's own key handling on a key typed elsewhere, such as in
    // the message list above the edit.
    void forwardKeyPress(QKeyEvent* event);

    // Null while the pointer is not over the edit.
    NyButtonWidget* hoverSendButton() const;
    NyButtonWidget* hoverSmileyButton() const;

Q_SIGNALS:
    void textEnterPressed(NyTextEdit& edit);
    void smileClick();

public Q_SLOTS:
    void onSendClick();
    void onSmileClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointer<NyButtonWidget> smileyButton;
    QPointer<NyButtonWidget> sendButton;
};
