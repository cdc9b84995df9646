#pragma once

#include "core/NySingleton.h"
#include "shell/NyEventWidget.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class NyConfirmEvent;
class NyEvent;
class NyMasterUser;

// What a toast does beyond showing its text: a click runs onClick (with
// clickReceiver as its context, for as long as it lives), and the program's
// own toasts and their records take their words again on a language switch
// (wording; recordWording for a record that does not say what its toast
// says). Given with the toast: one that waits for its place is made only
// when its turn comes.
struct NyToastOptions
{
    using ClickHandler = std::function<void(NyEventWidget&)>;
    using WordingSource = std::function<NyEventWidget::Wording()>;

    QObject* clickReceiver = nullptr;
    ClickHandler onClick = ClickHandler();
    WordingSource wording = WordingSource();
    WordingSource recordWording = WordingSource();
};

// Creates every toast, keeps them stacked upward from the bottom of the
// screen, oldest lowest, and keeps the event records that the events page
// lists. Toasts and records are two lists: a toast may have no record, and a
// record outlives its toast. Owns both.
//
// Whatever comes in, what is shown stays small: at most maxShownToasts
// toasts are on the screen, the next ones wait and come as the earlier ones
// close; the newest maxRecords records are kept and the older ones dropped
// (counted for the events page). The whole stack moves on the global tick.
class NyEventManager : public QObject, public NySingleton<NyEventManager>
{
    Q_OBJECT
public:
    static constexpr int maxShownToasts = 5;
    // Toasts waiting beyond these are dropped, oldest first.
    static constexpr int maxWaitingToasts = 200;
    static constexpr int maxRecords = 200;

    using ClickHandler = NyToastOptions::ClickHandler;
    using ToastOptions = NyToastOptions;

    NyEventManager();
    ~NyEventManager() override;

    // Each returns the toast when it is shown at once, or null when it waits
    // for a place: a waiting toast is made only when its turn comes, with
    // its options then. The text is rich text, and only clean rich text is
    // taken: a caller escapes the names and words of other people it puts
    // in its sentence (NyHtmlSanitizer::escape), or has the sanitiser clean
    // a message, so that a name never shows as a link or styled text in the
    // program's own notice. A kept record of AddEvent says what its toast
    // says: the options' wording words both again on a language switch.
    NyEventWidget* AddEvent(const NySafeHtml& text, const QString& picture, NyMasterUser* identity,
                            const QString& title, bool clearTitle, bool keep,
                            const ToastOptions& options = ToastOptions());
    // AddEvent of a kept record in the program's own words: worded now, and
    // again, toast and record, in each language switched to.
    NyEventWidget* AddWordedEvent(const ToastOptions::WordingSource& wording, const QString& picture,
                                  NyMasterUser* identity, bool clearTitle = false,
                                  ToastOptions options = ToastOptions());
    // AddEvent of a kept record, which it returns: its maker may change
    // its text and act on a click of its row (eventActivated).
    NyEvent* KeepEvent(const NySafeHtml& text, const QString& picture, NyMasterUser* identity, const QString& title,
                       const ToastOptions& options = ToastOptions());
    // A record that asks the receiver a question: "Yes" runs confirmSlot,
    // "No" runs cancelSlot (slot texts in Qt's connection form, "1" and the
    // signature; an empty one reaches nobody). confirmText, when given, is
    // shown in place of "Yes". The options' wording words the record again
    // too, unless it has a recordWording of its own.
    NyEventWidget* AddConfirm(QObject* receiver, const NySafeHtml& text, const QString& confirmSlot,
                              const QString& cancelSlot, const QString& picture, NyMasterUser* identity,
                              const QString& title, bool clearTitle, const QString& confirmText = QString(),
                              const ToastOptions& options = ToastOptions());
    // AddConfirm in the program's own words: the record's title, question
    // and first answer come from the options' recordWording, or else from
    // their wording, now and again in each language switched to.
    NyEventWidget* AddWordedConfirm(QObject* receiver, const QString& confirmSlot, const QString& cancelSlot,
                                    const QString& picture, NyMasterUser* identity, const ToastOptions& options);
    // The first toast on the screen with exactly that title, or null.
    NyEventWidget* FindEvent(const QString& title) const;
    // True when a toast with exactly that title is shown or waits.
    bool HasEvent(const QString& title) const;
    // A question with that text and identity still waiting for its answer:
    // the same request again is not asked twice.
    NyConfirmEvent* FindConfirm(const NySafeHtml& text, NyMasterUser* identity) const;
    void Clear();
    // Removes a record and, while it is still shown or waiting, its own toast.
    void RemoveEvent(NyEvent* event);

    // The height the shown stack takes: each toast's height plus 5.
    int StackHeight() const;
    void RemoveEventWidget(NyEventWidget* widget);
    // Toasts waiting for a place on the screen.
    int waitingToasts() const { return int(waiting.size()); }
    // Records dropped as newer ones came, since the last Clear.
    int droppedEvents() const { return dropped; }

    // The toasts on the screen, oldest (lowest) first.
    QVector<NyEventWidget*> eventWidgets;
    QVector<NyEvent*> events;

Q_SIGNALS:
    void eventCreated(NyEvent& event);
    // A record removed by Clear or dropped for a newer one.
    void eventDeleted(NyEvent& event);
    void eventsDropped(int count);

public Q_SLOTS:
    void onTimeout(NyEventWidget& widget);
    void onDelete();
    // One step of the stack's moves: each shown toast goes towards its place.
    void onStackTick(int elapsedMs);

private:
    // A toast not made yet: what it will show, and whom its click reaches.
    struct WaitingToast
    {
        QPointer<NyMasterUser> identity;
        QString title;
        NySafeHtml text;
        QString picture;
        QPointer<QObject> clickReceiver;
        ClickHandler onClick;
        std::function<NyEventWidget::Wording()> wording;
        NyEvent* record = nullptr;
    };

    NyEventWidget* raiseToast(NyMasterUser* identity, const QString& title, const NySafeHtml& text,
                              const QString& picture, const ToastOptions& options, NyEvent* record);
    NyEventWidget* showToast(const WaitingToast& toast);
    void showWaiting();
    void dropWaiting(NyEvent* record);
    void releaseToast(NyEventWidget* toast);
    void keepRecord(NyEvent* record);
    // The record takes the words of each language switched to, when the
    // options word it.
    static void followLanguage(NyEvent* record, const ToastOptions& options);
    void startMoving();
    void stopMoving();

    QVector<WaitingToast*> waiting;
    // The toast each record was raised with, so that removing a record never
    // closes another event's toast.
    QHash<NyEvent*, QPointer<NyEventWidget>> recordToasts;
    int dropped = 0;
    bool moving = false;
};
