#pragma once

#include "widgets/hosts/NyListWidget.h"

class NyChatService_list;
class NyGlobalUser;

// The "Chat rooms" module of a profile: the host of its room browser.
class NyChatServer_widget : public NyListWidget
{
    Q_OBJECT
public:
    explicit NyChatServer_widget(NyGlobalUser* profile, QWidget* parent = nullptr);
    ~NyChatServer_widget() override;

    NyGlobalUser* getProfile() const { return profile; }
    NyChatService_list* getPage() const { return page; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    NyGlobalUser* profile;
    NyChatService_list* page;
};
