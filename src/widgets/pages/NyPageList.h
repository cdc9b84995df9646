#pragma once

#include "core/NyTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// A page: not a widget but an object that fills whatever host shows it,
// talking to the host only through signals. It remembers a back and a
// forward page for the host's navigation and the slides to use.
class NyPageList : public QObject
{
    Q_OBJECT
public:
    // A back or forward page. Pages die while others still point to them, so
    // a link is followed only while the page it was given is still alive and
    // listed; a page made later at the same address is never taken for it.
    // A link to a page that died is still a link (not null): a page takes its
    // back page only once in its life.
    class Link
    {
    public:
        Link() = default;
        Link(NyPageList* page);
        Link& operator=(NyPageList* page);
        // Nothing was ever linked (or the link was reset to null).
        bool isNull() const { return address == nullptr; }
        // The linked page when it still lives, else null.
        NyPageList* page() const;

    private:
        NyPageList* address = nullptr;
        QPointer<NyPageList> live;
    };

    NyPageList();
    ~NyPageList() override;

    NyPageList* backPage() const;
    NyPageList* forwardPage() const;
    bool canGoBack() const;
    bool canGoForward() const;

    void connectHost();
    void disconnectHost();

    QPointer<QObject> host;
    bool shown = false;
    bool backBlocked = false;
    bool forwardBlocked = false;
    Link backTarget;
    Link forwardTarget;
    bool goingBack = false;
    bool goingForward = false;
    bool backEnabled = true;
    bool forwardEnabled = true;
    // Must not change while the page is shown: the connections to it are
    // dropped by reading it again.
    QPointer<QObject> navigationReceiver;
    QString title;
    bool acceptsForward = true;
    pageTransition backDirection = 1;
    pageTransition enterDirection = 0;

public Q_SLOTS:
    virtual void CreatePage(QObject* host, NyPageList* previous);
    virtual void DeletePage(NyPageList* next);
    virtual void GoBack(int further);
    virtual void GoForward(int further);
    virtual void stepBack(int further);
    virtual void stepForward(int further);
    virtual void setTitle(const QString& text);

Q_SIGNALS:
    void addWidget(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void insertWidget(uint index, QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void removeWidget(QWidget& widget);
    void setPage(NyPageList& page);
    void clear();
    void pageDelete(NyPageList& page);

protected:
    // Connects (or disconnects) one of the page's signals to a slot of its
    // host, given as a signature without the slot code. A host without that
    // slot simply goes without the signal; a signal the page lacks, or a
    // host slot of that name with other arguments, is reported as a program
    // error (NyErrorManager).
    void linkToHost(const char* signal, const char* slotSignature, bool connecting);

private:
    void linkHost(bool connecting);
    void linkTo(QObject* receiver, const char* signal, const char* slotSignature, bool connecting);
};
