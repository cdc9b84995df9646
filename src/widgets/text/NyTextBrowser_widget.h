#pragma once

#include <QTextBrowser>

class QUrl;

// The one text browser the program lends to the paragraph under the mouse,
// so that its text can be selected and its links clicked. Only the client
// controller makes one.
//
// The text it shows was written by other people, so it never follows a link
// by itself: it neither loads a link into itself nor hands it to the desktop
// as it stands. A click goes through followLink, whatever a holder sets.
class NyTextBrowser_widget : public QTextBrowser
{
    Q_OBJECT
public:
    explicit NyTextBrowser_widget(QWidget* parent = nullptr);

    // Opens web and mail links through the desktop and hands "xmpp" links to
    // the program (NyKitServices::openXmppLink); every other link (local files, relative
    // paths, scripts) is dropped. Returns whether the link went somewhere.
    static bool followLink(const QUrl& url);

    // Pictures and style sheets named by the text: only the program's own
    // smileys load, nothing is read from where the text points.
    QVariant loadResource(int type, const QUrl& name) override;

    // The room a text laid out in that document takes, in whole pixels: its
    // widest line and its height, rounded up (never beyond the width the
    // text was laid out for). A browser whose text area has that size
    // breaks the text into the same lines; cut down to whole pixels, the
    // widest line would wrap and its last word go to a line cut off below.
    static QSize textArea(const QTextDocument& document);

protected:
    // Drops land as in a plain text edit: a dropped link must not become
    // the browser's source.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // What the user copies or drags out is the text as it came: the marks
    // that made its long words breakable on screen are left behind.
    QMimeData* createMimeDataFromSelection() const override;

    // The browser shows the documents its holder gives it and never loads a
    // source of its own (history keys included).
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private Q_SLOTS:
    void onAnchorClicked(const QUrl& url);
};
