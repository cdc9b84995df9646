#pragma once

#include <QWidget>

class NyGlobalUser;

// The "Chat rooms" module page of a profile: the conference servers' room lists.
class NyChatServer_widget : public QWidget
{
    Q_OBJECT
public:
    NyChatServer_widget(NyGlobalUser* profile, QWidget* parent = nullptr);

    NyGlobalUser* globalUser;
};
