#pragma once

#include "model/NyUser.h"
#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPointer>

class NyUser;
class NyUserCover_widget;
class NyUserGraphicWidget;

// What the hover panel shows while the pointer rests on a person's picture:
// the user card at 80 pixels, high enough for its login line, above the
// cover card. Made anew for every showing and deleted when it hides.
class NyUserPopUpWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    NyUserPopUpWidget(NyUser* user, QWidget* parent = nullptr);
    ~NyUserPopUpWidget() override;

    NyUser* getUser() const { return user.data(); }
    NyUserGraphicWidget* getHeader() const { return header; }
    NyUserCover_widget* getCover() const { return cover; }

    static constexpr int headerHeight = 80;

private:
    QPointer<NyUser> user;
    NyUserGraphicWidget* header;
    NyUserCover_widget* cover;
};
