#pragma once

#include "contacts/page/NyContactSearchIndex.h"
#include "core/NyTypes.h"
#include "widgets/pages/NyTitle_pageList.h"

#include <QPointer>
#include <QTimer>

class NyContactUser;
class NyContactView_widget;
class NyGlobalUser;
class NyServiceInterpreter;
class QLineEdit;

// The "Search" page of the search tab: every registered contact whose login
// or nick holds the text of the main window's search field, whatever its
// case. A burst of typing refreshes the results once, 100 ms after its last
// change; accounts connecting or going and contacts arriving refresh them
// too, and a contact that leaves the registry leaves the results at once.
// A refresh changes only the rows that differ.
// An empty text empties the results, hides the search tab and goes back to
// the current identity's tab.
class NySearchList : public NyTitle_pageList
{
    Q_OBJECT
public:
    explicit NySearchList(NyGlobalUser* owner);
    ~NySearchList() override;

    void clearResults();
    // Measures the result rows again (after a change of the row size).
    void refreshLayout();
    // The search field's text, or empty without a search field.
    QString searchText() const;

    NyGlobalUser* owner;
    QTimer refreshTimer;
    // The result list while the page is shown, else null.
    QPointer<NyContactView_widget> resultView;
    // How many times the results were refreshed from the registry.
    int refreshCount = 0;

    static constexpr int refreshDelayMs = 100;

Q_SIGNALS:
    void searchTextChanged(NySearchList& page);

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onTextChanged(const QString& text);
    void onSearchUpdate();
    void onServiceConnected(NyServiceInterpreter& account);
    void onServiceDisconnected(NyServiceInterpreter& account);
    void onContactRegistered(NyContactUser& contact);
    void onContactUnregistered(NyContactUser& contact, uint index);

private:
    void refresh();
    void onIndexPrepared();

    // The page was shown before the index was ready: its results come
    // once the index is made, in slices, rather than in one long turn.
    bool refreshWhenPrepared = false;

    QPointer<QLineEdit> searchField;
    NyContactSearchIndex index;
};
