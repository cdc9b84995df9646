#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPointer>
#include <QSize>
#include <QString>

class NyConversation;
class NyMenuList;
class NyPhoto_menuList;
class NyPictureWidget;

// The narrow column at the right of a conversation's messages: the
// partner's picture at the top and the identity's own at the bottom, each
// within 96 by 96 pixels. The partner's picture opens the partner's menu,
// the own picture the identity's picture menu; both follow their users'
// picture changes.
class NyConversationFrame_widget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    NyConversationFrame_widget(NyConversation* conversation, QWidget* parent = nullptr);
    ~NyConversationFrame_widget() override;

    void fitPicture(const QString& path, NyPictureWidget* picture);

    // A picture's size brought within limit by limit, in whole numbers: the
    // longer side becomes the limit and the other follows it by a
    // percentage truncated twice. A size within the limit stays as it is.
    static QSize fittedSize(const QSize& size, int limit);

    static constexpr int pictureLimit = 96;

    NyPictureWidget* getUserPicture() const { return userPicture; }
    NyPictureWidget* getMyPicture() const { return myPicture; }
    // The partner's menu the views hand the column (NyViewServices); null without one.
    NyMenuList* getUserMenu() const { return userMenu; }
    NyPhoto_menuList* getPhotoMenu() const { return photoMenu; }

public Q_SLOTS:
    void onMyPictureUpdate(const QString& path);
    void onUserPictureUpdate(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Not owned.
    QPointer<NyConversation> conversation;
    NyPictureWidget* userPicture;
    NyPictureWidget* myPicture;
    NyMenuList* userMenu;
    NyPhoto_menuList* photoMenu;
};
