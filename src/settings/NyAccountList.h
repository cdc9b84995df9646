#pragma once

#include "widgets/pages/NyTitleFooter_pageList.h"

#include <QPointer>

class NyButtonWidget;
class NyGlobalUser;
class NyItemWidget;
class NyLanguageList;
class NyPictureWidget;
class NyTextWidget;

// The start page: the two ways of getting a new profile, the language
// page and Quit.
class NyAccountList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    NyAccountList();
    ~NyAccountList() override;

    // The most profiles one installation keeps.
    static constexpr int profileLimit = 50;

    NyLanguageList* languagePage;
    QPointer<NyPictureWidget> banner;
    QPointer<NyItemWidget> bannerLine;
    QPointer<NyButtonWidget> createButton;
    QPointer<NyItemWidget> createLine;
    QPointer<NyTextWidget> orText;
    QPointer<NyItemWidget> orLine;
    QPointer<NyButtonWidget> existingButton;
    QPointer<NyItemWidget> existingLine;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onNewAccount();
    void onExistingAccount();
    void onLanguageClicked();
    void onLanguageChanged();

private:
    NyGlobalUser* addProfile();
};
