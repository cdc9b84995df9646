#pragma once

#include "shell/NyvoraWindow.h"

#include <QTimer>

class NyBubbleWidget;
class NyMasterUser;
class NyPictureWidget;
class NySettableLineWidget;

// A toast: a small frameless window that slides in from the right edge of
// the screen near its bottom, shows a title, a picture and a short text for
// a while and closes itself. The notification manager owns and stacks it.
class NyEventWidget : public NyvoraWindow
{
    Q_OBJECT
public:
    // Builds the toast, hidden: the notification manager gives it its place
    // in the stack and moves it. A timeout of 0 gives it no end of its own.
    NyEventWidget(NyMasterUser* identity, const QString& title, const QString& text, const QString& picture,
                  int timeoutMs, QWidget* parent = nullptr);
    ~NyEventWidget() override;

    // Shows the toast there and starts its life time.
    void showAt(const QPoint& position);

    // Closes the toast: stops the timer, hides it and emits timeout once.
    void Finish();
    bool isClosed() const { return closed; }

    NySettableLineWidget* row;
    NyPictureWidget* picture;
    NyBubbleWidget* bubble;
    QTimer timer;
    // The identity the toast belongs to; not owned.
    NyMasterUser* masterUser;

Q_SIGNALS:
    void timeout(NyEventWidget& widget);
    void eventClick(NyEventWidget& widget);

public Q_SLOTS:
    void onTimeout();
    void onCloseClicked(NyButtonWidget& button) override;

protected:
    // A toast is not dragged: a press does nothing, the release is a click.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool closed = false;
    int lifeMs = 0;
};
