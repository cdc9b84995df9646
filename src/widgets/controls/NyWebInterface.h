#pragma once

#include <QtPlugin>

class QUrl;
class QWidget;

// What the program asks of the web plug-in. The plug-in is the only part of
// the program that links the web engine, whose libraries cost a fifth of a
// second and some 80 MB at every start when linked into the executable; the
// program loads it the first time a web page is wanted (NyWebLoader).
class NyWebInterface
{
public:
    virtual ~NyWebInterface() = default;

    // A new web page under parent. It loads startAddress the first time it
    // is shown, and only when that is an https address or a local file.
    virtual QWidget* createWebWidget(QWidget* parent, const QUrl& startAddress) = 0;
};

#define NyWebInterface_iid "org.nyvora.NyWebInterface/1"
Q_DECLARE_INTERFACE(NyWebInterface, NyWebInterface_iid)
