#pragma once

#include "shell/NyvoraWindow.h"

// The main window.
class NyClientView : public NyvoraWindow
{
    Q_OBJECT
public:
    explicit NyClientView(QWidget* parent = nullptr);

    void createHome();
    void showHome();
    void Restore();
    // The area the quick view lives in.
    QWidget* quickViewParent() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* pageArea;
};
