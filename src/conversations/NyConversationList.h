#pragma once

#include "widgets/pages/NyFooter_pageList.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>

class NyConvInfo_widget;
class NyConversation;
class NyConversationFrame_widget;
class NyConversationView_widget;
class NyFrontBuffer;
class NySeparatorWidget;
class QPainter;
class QWidget;

// The page of one conversation, shown in a page host. Each showing puts a
// new message view into the host and plays a splash over it: the partner's
// picture and nick on a dark veil fade in for a second, stay two seconds
// and fade out for a second; typing cuts the splash short. Once it has gone,
// a separator and the picture column stand at the right of the messages. On
// request the information panel lies over the messages.
class NyConversationList : public NyFooter_pageList
{
    Q_OBJECT
public:
    explicit NyConversationList(NyConversation* conversation);
    ~NyConversationList() override;

    void showInfo();
    void closeInfo();

    NyConversation* getConversation() const { return conversation; }
    // Null while closed or while the page is not shown.
    NyConvInfo_widget* getInfo() const;
    NyConversationView_widget* getMessageView() const;
    NySeparatorWidget* getSeparator() const;
    NyConversationFrame_widget* getFrame() const;
    float splashOpacity() const { return opacity; }
    bool isFadingIn() const { return fadingIn; }
    // The single wait between the full splash and its fade-out.
    const QTimer& holdTimer() const { return hold; }

    // The splash picture's rectangle inside a host area, and the band under
    // it that carries the nick, for a picture of the given natural size.
    static QRect splashPictureRect(const QRect& area, const QSize& natural);
    static QRect splashBandRect(const QRect& area, const QRect& picture);

    static constexpr int holdTime = 2000;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onCloseInfo();
    void onPaintMe(QPainter& painter, QRect rect);
    void onUpdateOpacity(int elapsedMs);
    void onSwitchOpacity();
    void onConvMsgUpdated(QString text);

Q_SIGNALS:
    void setFrontWidget(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void removeFrontWidget();
    void setRightWidget(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void removeRightWidget(QWidget& widget);

private:
    void linkSideSignals(bool connecting);
    void linkFrontSignals(bool connecting);
    void repaintSplash();

    // The owner of the page.
    NyConversation* conversation;
    QPointer<NyConvInfo_widget> info;
    QPointer<NySeparatorWidget> separator;
    QPointer<NyConversationFrame_widget> frame;
    QPointer<NyConversationView_widget> view;
    // The partner's picture, read once when the page is shown, and its copy
    // at the size last painted.
    QPixmap splash;
    QPixmap splashScaled;
    QPointer<NyFrontBuffer> frontBuffer;
    QTimer hold;
    bool fadingIn = false;
    float opacity = 0;
};
