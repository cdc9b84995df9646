#pragma once

#include <QWidget>

// Base of the program's top-level windows.
class NyvoraWindow : public QWidget
{
    Q_OBJECT
public:
    explicit NyvoraWindow(QWidget* parent = nullptr);

    virtual void Enable();
    virtual void Disable();
};
