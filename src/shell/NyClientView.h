#pragma once

#include "shell/NyvoraWindow.h"

#include <QPointer>
#include <QSystemTrayIcon>

class NyButtonWidget;
class NyHomeList;
class NyIdentityList;
class NyListWidget;
class NyMasterUser;
class NyMasterUserGraphicWidget;
class NySearchWidget;
class NySettableColumnWidget;
class NySettableLayout;
class NySplitterWidget;
class NyStandardTabWidget;
class NyTabWidget;
class QAction;
class QMenu;

// The main window: the identity header card over the tabs, the home tab
// showing the start page or the logged-in profile's home page, the search
// field, a dock for the conversation widget at the left and the tray icon.
// Its close event ends the program; its own title-bar "x" only hides it.
class NyClientView : public NyvoraWindow
{
    Q_OBJECT
public:
    explicit NyClientView(QWidget* parent = nullptr);
    ~NyClientView() override;

    void createHome();
    // Brings the home tab forward and walks the main list back to the Home
    // page. A page that refuses to be left (unchecked edits) stops the walk,
    // unless its unsaved edits are to be dropped, as on log-out.
    void showHome(bool dropEdits = false);
    void createTrayActions();
    void moveToScreenRight();
    void AttachWidget(QWidget* widget);
    void DetachWidget(QWidget* widget, bool keepHolder);
    // The area the quick view lives in.
    QWidget* quickViewParent() const;
    // Whether the window goes to the tray on its "x"; without a tray it is
    // minimised instead, so that it can always be brought back.
    bool hidesToTray() const;

    NyMasterUserGraphicWidget* headerCard;
    NyStandardTabWidget* homeTab;
    NyListWidget* homeListWidget;
    NyTabWidget* tabWidget;
    NyHomeList* homeList = nullptr;
    // An identity can be deleted from the Home page meanwhile.
    QPointer<NyMasterUser> savedMasterUser;
    NySplitterWidget* verticalSplitter;
    NySplitterWidget* horizontalSplitter;
    QSystemTrayIcon trayIcon;
    QMenu* trayMenu;
    QAction* showAction = nullptr;
    QAction* disconnectAction = nullptr;
    QAction* quitAction = nullptr;
    NySettableLayout* dockHolder;
    NySettableColumnWidget* tabColumn;
    NySearchWidget* searchBox;
    bool docked = false;

    // The tray's availability as the window sees it; tests set it.
    bool trayAvailable;

    static const int dockWidth = 500;

Q_SIGNALS:
    void updateQuickView();

public Q_SLOTS:
    void Restore();
    void onTabChanging(QWidget& tab);
    void onTabSelected(QWidget& tab);
    void onDisconnect();
    void onEditIdentity();
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void slotClose();
    void onPageSet(NyListWidget& list);
    // The Home icon clicked while Home is already shown brings its first page back.
    void onHomeTabClicked(QWidget& tab);
    void onLanguageChanged();
    void onCloseClicked(NyButtonWidget& button) override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
