#pragma once

#include <QWidget>

class NyContactUser;
class NyGlobalUser;

// The "Contact flow" module page of a profile.
class NyContactFlow : public QWidget
{
    Q_OBJECT
public:
    NyContactFlow(NyGlobalUser* profile, QWidget* parent = nullptr);

    NyGlobalUser* globalUser;

public Q_SLOTS:
    // Centres a contact of the registry.
    void onContactHighlight(NyContactUser& contact);
};
