/*
 * Keeps the client's global pieces, namely the main window and the default identity, and lends out
 * one text browser at a time. getTextBrowser makes a loan, and the same asker gets the same
 * browser back. A new asker ends the current loan and gets a freshly made browser. Every loan ends
 * in endLoan, which tells the holder through textBrowser_newParent, cuts the browser loose and
 * forgets both. endLoan is reached from a new request, from the holder's ClearTextBrowser, or from
 * the browser's own destruction. In the last case the browser is not deleted a second time.
 */
#include "core/NyClientController.h"

#include "core/NyConnect.h"
#include "core/NyLog.h"
#include "core/NyTextBrowser_widget.h"
#include "core/NyTypes.h"
#include "model/NyContactController.h"
#include "model/NyMasterUser.h"
#include "shell/NyClientView.h"

namespace {

// Looked up with indexOfSlot and then connected as text, because a holder may be any QObject.
const char* const holderSlot = "onTextBrowser_newParent()";

}

NyClientController::~NyClientController()
{
    NyContactController::kill();
    // The main window is already closing when the controller goes; let Qt
    // finish with it first.
    if (clientView)
        clientView->deleteLater();
    // Its destroyed signal still reaches onBrowserDestroyed, which tells
    // the holder and forgets the loan.
    delete textBrowser;
    // Cuts every connection this controller still has.
    disconnect();
}

void NyClientController::create()
{
    NyLog::instance()->trace("--- Creating the client controller ---\n");
    NyContactController::instance()->Creating();
    qRegisterMetaType<Status>("Status");
    qRegisterMetaType<contactType>("contactType");
    qRegisterMetaType<QVector<QString>>("QVector<QString>");
    qRegisterMetaType<QVector<QString>>("const QVector<QString>");
    clientView = new NyClientView;
    NyLog::instance()->trace("--- Creating the client controller over ---\n");
}

NyMasterUser* NyClientController::getDefaultIdentity()
{
    // Made on first request, as a child of the controller.
    if (!defaultIdentity)
        defaultIdentity = new NyMasterUser(this);
    return defaultIdentity;
}

void NyClientController::saveGlobalUserList()
{
    // Only traces; nothing is written.
    NyLog::instance()->trace("NyClientController - saveGlobalUserList\n");
}

NyTextBrowser_widget* NyClientController::getTextBrowser(QObject* asker)
{
    NyLog::instance()->trace("NyClientController - getTextBrowser\n");
    // A null asker also matches a holder that has died, since the guarded pointer then reads null,
    // so it gets the existing browser back.
    if (textBrowser && asker == textBrowserHolder.data())
        return textBrowser;
    // A different asker ends the old loan first: the old holder is told and its browser deleted
    // later.
    if (textBrowser)
        endLoan(true);

    textBrowser = new NyTextBrowser_widget;
    connect(textBrowser, &QObject::destroyed, this, &NyClientController::onBrowserDestroyed);
    textBrowserHolder = asker;
    if (asker) {
        if (asker->metaObject()->indexOfSlot(holderSlot) >= 0) {
            // The digit in front is the text SLOT() would produce, e.g.
            // "1onTextBrowser_newParent()"; a failed connect is reported by NyConnect.
            const QByteArray member = QByteArray::number(QSLOT_CODE) + holderSlot;
            NyConnect::text(this, SIGNAL(textBrowser_newParent()), asker, member.constData());
        } else {
            // The asker still gets the browser, but it is not told when it loses it.
            NyLog::instance()->trace("NyClientController - the holder cannot be told when it loses the browser\n");
        }
    }
    return textBrowser;
}

void NyClientController::ClearTextBrowser(QObject* object)
{
    // Only the current holder can return the browser; anyone else is ignored.
    if (!textBrowser || !object || object != textBrowserHolder.data())
        return;
    NyLog::instance()->trace("NyClientController - ClearTextBrowser\n");
    endLoan(true);
}

void NyClientController::onBrowserDestroyed()
{
    NyLog::instance()->trace("NyClientController - onBrowserDestroyed\n");
    if (!textBrowser)
        return;
    // The browser is already being destroyed, so it is only forgotten, not deleted.
    endLoan(false);
}

bool NyClientController::textBrowserHasSelection() const
{
    // False when no browser is lent out.
    return textBrowser && textBrowser->textCursor().hasSelection();
}

void NyClientController::endLoan(bool deleteBrowser)
{
    // Both are copied before the signal, so that the ones cut off below are the loan's, whatever
    // the holder's slot does.
    NyTextBrowser_widget* browser = textBrowser;
    QObject* holder = textBrowserHolder.data();
    // Only the holder is connected, so only it hears this.
    Q_EMIT textBrowser_newParent();
    if (holder)
        disconnect(this, &NyClientController::textBrowser_newParent, holder, nullptr);
    if (browser) {
        // Drops the destroyed connection, so the deletion below does not come back through
        // onBrowserDestroyed.
        disconnect(browser, nullptr, this, nullptr);
        if (deleteBrowser)
            browser->deleteLater();
    }
    textBrowser = nullptr;
    textBrowserHolder = nullptr;
}
