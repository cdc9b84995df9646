#pragma once

#include <QWidget>

class NyGlobalUser;

// The "Contact flow" module page of a profile.
class NyContactFlow : public QWidget
{
    Q_OBJECT
public:
    NyContactFlow(NyGlobalUser* profile, QWidget* parent = nullptr);

    NyGlobalUser* globalUser;
};
