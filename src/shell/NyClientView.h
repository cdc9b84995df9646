#pragma once

#include "shell/NyvoraWindow.h"

class NyListWidget;
class NyMasterUserGraphicWidget;
class NySearchWidget;
class NyStandardTabWidget;
class NyTabWidget;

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

    NyMasterUserGraphicWidget* headerCard;
    NyStandardTabWidget* homeTab;
    NyListWidget* homeListWidget;
    NyTabWidget* tabWidget;
    NySearchWidget* searchBox;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* pageArea;
};
