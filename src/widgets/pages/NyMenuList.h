#pragma once

#include "widgets/pages/NyPageList.h"

#include <QString>

// Base of every pop-up menu page. The pop-up window shows the menu title in
// its own header and closes when the menu emits closeMenu(), which a menu
// does when one of its items is chosen.
class NyMenuList : public NyPageList
{
    Q_OBJECT
public:
    NyMenuList();
    ~NyMenuList() override;

    // The pop-up's header; empty means no header. The page title of a menu
    // stays empty.
    QString menuTitle;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void setTitle(const QString& text) override;

Q_SIGNALS:
    void closeMenu();
};
