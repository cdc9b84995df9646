#pragma once

#include "widgets/pages/NyTitle_pageList.h"

#include <QVector>

class NyItemWidget;
class NyLanguageWidget;

// The languages of the program with their flags; a click installs that
// language for the running program and returns.
class NyLanguageList : public NyTitle_pageList
{
    Q_OBJECT
public:
    NyLanguageList();
    ~NyLanguageList() override;

    // Index i is language i of the language controller.
    QVector<NyLanguageWidget*> items;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onLanguageClicked(NyItemWidget& item);
};
