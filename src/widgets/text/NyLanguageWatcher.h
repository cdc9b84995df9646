#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Words a widget's text again whenever the widget hears that the program's
// language changed (a translator installed or taken out): for a text made
// of translations that no page rebuilds. A child of the widget it watches.
class NyLanguageWatcher : public QObject
{
public:
    NyLanguageWatcher(QWidget* watched, std::function<void()> reword);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> reword;
};
