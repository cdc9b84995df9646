#pragma once

#include <QWidget>

class NyDisableWidget;

// Base of the program's top-level windows.
class NyvoraWindow : public QWidget
{
    Q_OBJECT
public:
    explicit NyvoraWindow(QWidget* parent = nullptr);

    // Disable lays a veil over the window below its title band; Enable takes it away.
    virtual void Enable();
    virtual void Disable();

    NyDisableWidget* getVeil() const { return veil; }

private:
    NyDisableWidget* veil = nullptr;
};
