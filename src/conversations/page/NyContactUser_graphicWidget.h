#pragma once

#include "shell/NyUserGraphicWidget.h"

#include <QPointer>

class NyContactUser;

// The header card of a conversation page: the user card of the partner,
// whose name plate reads red while the partner is blocked.
class NyContactUser_graphicWidget : public NyUserGraphicWidget
{
    Q_OBJECT
public:
    explicit NyContactUser_graphicWidget(NyContactUser* contact, QWidget* parent = nullptr);
    ~NyContactUser_graphicWidget() override;

    void setContact(NyContactUser* contact);
    NyContactUser* getContact() const { return contact.data(); }
    // The colour the nick is painted in now.
    QColor plateTextColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Not owned.
    QPointer<NyContactUser> contact;
};
