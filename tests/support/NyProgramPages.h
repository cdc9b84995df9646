#pragma once

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "model/NyGlobalUser.h"
#include "shell/NyMasterUserList.h"
#include "shell/NyClientView.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/pages/NyTitleFooter_pageList.h"
#include "widgets/text/NyTextWidget.h"

#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// What the tests that drive the whole program through its main window read
// of it: the window, the page its list shows, a footer's button by its text,
// the program's texts in the language it shows, and screenshots.
namespace NyProgramTest {

inline NyClientController* controller()
{
    return NyClientController::instance();
}

inline NyClientView* view()
{
    return controller()->getClientView();
}

inline NyPageList* currentPage()
{
    return view()->homeListWidget->currentPage.data();
}

// The program started as on a new machine: an empty data folder, then its
// own start step, which shows the start page.
inline void startOnAnEmptyFolder()
{
    NyServiceTest::emptyUsersFolder();
    NyGlobalController::instance()->run();
}

// The program ended as "Quit" ends it: a profile still logged in logs out,
// then the singletons go and the deletions they posted run.
inline void endProgram()
{
    if (NyClientController::exists() && controller()->isConnected() && controller()->currentGlobalUser)
        controller()->currentGlobalUser->masterUserList->disconnectUser();
    if (NyGlobalController::exists())
        NyGlobalController::kill();
    NyTest::flushDeletes();
}

inline QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

inline NyButtonWidget* footerButton(NyTitleFooter_pageList& page, const QString& text)
{
    if (!page.footer)
        return nullptr;
    for (NyButtonWidget* button : page.footer->findChildren<NyButtonWidget*>())
        if (button->textWidget && button->textWidget->getText() == text)
            return button;
    return nullptr;
}

// Saves what is shown, once a page's slide has ended, as
// "<prefix>-<platform>-<name>.png" in the test output: the whole X screen
// under Xvfb, the window of the widget shown (or the main window) elsewhere.
inline void screenshot(const QString& prefix, const QString& name, QWidget* shown = nullptr)
{
    const bool screen = QGuiApplication::platformName() == QLatin1String("xcb");
    QTest::qWait(screen ? 1500 : 300);
    const QString file = NyTest::outputFolder()
                         + QStringLiteral("/%1-%2-%3.png").arg(prefix, QGuiApplication::platformName(), name);
    if (screen && QGuiApplication::primaryScreen())
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(file));
    else
        QVERIFY((shown ? shown->window() : view())->grab().save(file));
}

}
