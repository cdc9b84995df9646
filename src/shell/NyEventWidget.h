#pragma once

#include "core/NySafeHtml.h"
#include "shell/NyvoraWindow.h"

#include <QTimer>

#include <functional>

class NyBubbleWidget;
class NyMasterUser;
class NyMessageDocument;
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
    NyEventWidget(NyMasterUser* identity, const QString& title, const NySafeHtml& text, const QString& picture,
                  int timeoutMs, QWidget* parent = nullptr);
    ~NyEventWidget() override;

    // Shows the toast there and starts its life time.
    void showAt(const QPoint& position);

    // Closes the toast: stops the timer, hides it and emits timeout once.
    void Finish();
    bool isClosed() const { return closed; }

    struct Wording
    {
        QString title;
        NySafeHtml text;
        // A question's first answer in place of "Yes", on its record's row;
        // empty for "Yes".
        QString answer = QString();
    };
    // The program's own toasts tell how they are worded: a language switch
    // while the toast is shown words it again. A toast that carries another
    // person's text has none and keeps what it shows.
    void setWording(const std::function<Wording()>& wording);
    // The text as the bubble shows it, cut to fit.
    QString shownText() const;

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
    void onLanguageChanged();

protected:
    // A toast is not dragged: a press does nothing, the release is a click.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Shows the text wrapped in the bubble, as much as its height holds,
    // ending with "…" after the last whole word when the rest does not fit.
    void showText(const NySafeHtml& html);
    // Cuts the document after the last whole word that, followed by "…",
    // still fits in the height.
    static void cutToHeight(NyMessageDocument* document, int height);

    bool closed = false;
    int lifeMs = 0;
    std::function<Wording()> wording;
};
