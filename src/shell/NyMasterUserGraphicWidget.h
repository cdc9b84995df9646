#pragma once

#include <QWidget>

class NyMasterUser;

// The header card of the main window: the current identity.
class NyMasterUserGraphicWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NyMasterUserGraphicWidget(NyMasterUser* identity, QWidget* parent = nullptr);

    void setMasterUser(NyMasterUser* identity);
    // True: the card offers no log-out button on hover.
    void setCloseButtonDisabled(bool disabled);

    NyMasterUser* masterUser;
    bool closeButtonDisabled = true;
};
