#pragma once

#include "model/NyChat.h"
#include "shell/NyBaseContactWidget.h"

#include <QPointer>


// The header card of a chat window: the room picture and a name plate with
// the room's full name, and under it the room's subject on one line while
// the room has one.
class NyConvGraphicWidget : public NyBaseContactWidget
{
    Q_OBJECT
public:
    NyConvGraphicWidget(NyChat* chat, QWidget* parent = nullptr);
    ~NyConvGraphicWidget() override;

    void updateSubtitleVisibility() override;

    NyChat* getChat() const { return chat.data(); }
    // The text the name plate shows.
    QString plateText() const;
    // The subject as the second line holds it: one line of plain text.
    QString topicText() const;

public Q_SLOTS:
    void onChatTopicUpdated(const QString& topic);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<NyChat> chat;
};
