#pragma once

#include "core/NySafeHtml.h"
#include "shell/NyEventWidget.h"

#include <QObject>
#include <QString>

#include <functional>

class NyMasterUser;
class NyEventItemWidget;
class QWidget;

// What a kept toast leaves behind for the events page: the identity, the text
// (rich text, cleaned when the event came), the picture and the title. Owned
// by the notification manager.
class NyEvent : public QObject
{
    Q_OBJECT
public:
    NyEvent(NyMasterUser* identity, const NySafeHtml& description, const QString& iconPath, const QString& title);
    ~NyEvent() override;

    // The row that shows the record on the events page.
    virtual NyEventItemWidget* createItemWidget(QWidget* parent);

    // A record whose text changes (a count) tells the row that shows it.
    void setDescription(const NySafeHtml& text);
    // A click on the record's row: whoever made the record acts on it.
    void activate();
    // A record of the program's own words is worded again, title and text,
    // in the language the user switches to, as its toast is.
    void setWording(const std::function<NyEventWidget::Wording()>& wording);

    // Not owned.
    NyMasterUser* masterUser;
    NySafeHtml description;
    QString iconPath;
    // Empty when the caller asked for it to be cleared.
    QString title;

Q_SIGNALS:
    void eventUpdated(NyEvent& event);
    void eventActivated(NyEvent& event);

protected:
    // Takes the words of the language now; eventUpdated follows.
    virtual void reword(const NyEventWidget::Wording& words);

private Q_SLOTS:
    void onLanguageChanged();

private:
    std::function<NyEventWidget::Wording()> wording;
};
