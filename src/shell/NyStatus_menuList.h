#pragma once

#include "core/NyTypes.h"
#include "widgets/pages/NyMenuList.h"

#include <QPointer>
#include <QString>
#include <QVector>

class NyItemWidget;
class NyMasterUser;
class NySeparatorWidget;
class NyStandardItemWidget;
class QKeyEvent;
class QLineEdit;

// The pop-up menu that sets an identity's presence: a line for the status
// message, the choices "Online", "Away", "Busy", "Invisible" and
// "Disconnect", and "More...". Nothing is applied while the menu is open;
// what the editor and the chosen row hold is applied when it closes.
// "Disconnect" logs the whole profile out.
class NyStatus_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyStatus_menuList(NyMasterUser* identity);
    ~NyStatus_menuList() override;

    // The widgets of the current showing; null or empty while not shown.
    QPointer<QLineEdit> messageEditor;
    QVector<NyStandardItemWidget*> statusItems;
    QPointer<NyStandardItemWidget> detailItem;
    QPointer<NyStandardItemWidget> moreItem;
    QPointer<NySeparatorWidget> separator;
    // Not owned; the identity card replaces it while the menu is not shown.
    NyMasterUser* identity;
    Status startStatus = Offline;
    Status chosenStatus = Offline;
    QString startMessage;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onItemClicked(NyItemWidget& item);
    void onStatusStringChanged(const QString& text);
    void onMore();
    void onKeyPressed(QKeyEvent* event);

Q_SIGNALS:
    void moreClicked();

private:
    void readIdentity();
    void apply();
    void holdRowWidths();
    void logOut();
    void releaseWidgets();
};
