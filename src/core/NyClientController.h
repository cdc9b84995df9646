#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QPointer>

class NyClientView;
class NyGlobalUser;
class NyMasterUser;
class NyTextBrowser_widget;

// Profiles, log-in and log-out; builds the main window. It also lends the
// program's one text browser to whichever paragraph asks for it last.
class NyClientController : public QObject, public NySingleton<NyClientController>
{
    Q_OBJECT
public:
    ~NyClientController() override;

    void create();
    void saveGlobalUserList();
    NyClientView* getClientView() const { return clientView; }
    // The main identity of the default profile, the empty one nobody logs into.
    NyMasterUser* getDefaultIdentity();

    // The shared text browser. A holder is any object with the slot
    // onTextBrowser_newParent(), which is called when it loses the browser.
    NyTextBrowser_widget* getTextBrowser(QObject* asker);
    void ClearTextBrowser(QObject* object);
    bool textBrowserHasSelection() const;

    // The current profile (not owned); null while there is none.
    NyGlobalUser* currentGlobalUser = nullptr;
    // The identity shown in the header card, whose theme is applied (not owned).
    NyMasterUser* currentMasterUser = nullptr;

    // The browser lent out and its holder. The browser usually lives as a
    // child of one of the holder's widgets; its destruction is followed
    // through onBrowserDestroyed. The holder is guarded: one that dies
    // without returning the browser must not be called afterwards.
    NyTextBrowser_widget* textBrowser = nullptr;
    QPointer<QObject> textBrowserHolder;

Q_SIGNALS:
    void textBrowser_newParent();

public Q_SLOTS:
    void onBrowserDestroyed();

private:
    // Tells the holder, cuts the browser loose and forgets both.
    void endLoan(bool deleteBrowser);


    NyClientView* clientView = nullptr;
    NyMasterUser* defaultIdentity = nullptr;
};
