#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QVector>

class NyPageList;

// Registry of the live pages: a page follows a stored back or forward page
// only once the registry confirms that page still exists.
class NyPageController : public QObject, public NySingleton<NyPageController>
{
    Q_OBJECT
public:
    ~NyPageController() override;

    void init();
    void addPage(NyPageList* page);
    void removePage(NyPageList* page);
    bool contains(NyPageList* page) const;
    void clear();

private:
    QVector<NyPageList*> pages;
};
