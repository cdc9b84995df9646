#pragma once

#include "core/NyTypes.h"
#include "shell/NyBaseContactWidget.h"

#include <QColor>
#include <QPointer>

class NyUser;

// A card bound to one user: the user's photo, the nick on the painted name
// plate, the status text with a ball in the status colour, and the login on
// the second line. It follows the user's change signals until it is bound
// to another user.
class NyUserGraphicWidget : public NyBaseContactWidget
{
    Q_OBJECT
public:
    explicit NyUserGraphicWidget(NyUser* user, QWidget* parent = nullptr);
    ~NyUserGraphicWidget() override;

    void setUser(NyUser* user);
    NyUser* getUser() const;

    void updateStatusBall() override;
    void updateSubtitleVisibility() override;
    virtual void updateStatusText();

Q_SIGNALS:
    void doubleClick();

public Q_SLOTS:
    void onUserNickUpdate(const QString& nick);
    void onUserStatusUpdate(Status status);
    void onUserStatusStringUpdate(const QString& text);
    void onUserColorUpdate(const QColor& color);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Not owned.
    QPointer<NyUser> user;

private:
    // The colour the ball was last painted in.
    QColor ballColor;
};
