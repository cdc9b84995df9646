#pragma once

#include "chatrooms/NyChatInfo_widget.h"
#include "chatrooms/NyChatView_widget.h"
#include "model/NyChat.h"
#include "widgets/hosts/NyFrontBuffer.h"
#include "widgets/pages/NyPageList.h"

#include <QPointer>
#include <QRect>
#include <QTimer>

class QPainter;

// The message page of one open room. Shown in a page host, it puts the
// room's message list into the host and plays a banner over it: the room's
// short name on a dark band that fades in over a second of visible time,
// stays two seconds and fades out. It also lays the room's information
// panel over the whole list on request.
class NyChatList : public NyPageList
{
    Q_OBJECT
public:
    explicit NyChatList(NyChat* chat);
    ~NyChatList() override;

    // Opens the panel when the page is shown and none is open.
    void showInfo();
    // Closes the open panel while the page is shown.
    void closeInfo();

    NyChat* getChat() const { return chat; }
    NyChatInfo_widget* getInfo() const { return info; }
    NyChatView_widget* getView() const { return view; }
    float getOpacity() const { return opacity; }
    bool isFadingIn() const { return fadeIn; }
    // The steady time at full opacity, between the fade-in and the fade-out.
    const QTimer& getHoldTimer() const { return holdTimer; }

    // The banner: a 50-pixel band across the middle of the rectangle.
    static QRect bandRect(const QRect& rect);
    static constexpr int holdTime = 2000;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onCloseInfo();
    void onPaintMe(QPainter& painter, QRect rect);
    void onUpdateOpacity(int elapsed);
    void onSwitchOpacity();

Q_SIGNALS:
    void setFrontWidget(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void removeFrontWidget();

private:
    // Removes and releases the panel whether or not the page is shown.
    void releaseInfo();
    void linkFrontWidget(bool connecting);
    NyFrontBuffer* frontBuffer() const;

    QPointer<NyChat> chat;
    QPointer<NyChatInfo_widget> info;
    QPointer<NyChatView_widget> view;
    bool fadeIn = true;
    float opacity = 0;
    QTimer holdTimer;
    // The host's front layer while this page paints on it.
    QPointer<NyFrontBuffer> paintedBuffer;
};
