#pragma once

#include "model/NyChat.h"
#include "shell/NyBaseContactWidget.h"

#include <QPointer>


// The header card of a chat window: the room picture and a name plate with
// the room's full name. Its second line, the room's topic, stays hidden: the
// card is too low for it at every height.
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

public Q_SLOTS:
    void onChatTopicUpdated(const QString& topic);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<NyChat> chat;
};
