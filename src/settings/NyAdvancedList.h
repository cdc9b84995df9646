#pragma once

#include "widgets/pages/NyPageList.h"

#include <QPointer>

class NyExpandWidget;
class NyGlobalUser;
class NyPhotoList;
class NyStandardItemWidget;
class NyThemeList;
class QComboBox;

// The settings of a profile that creating it does not need: the program's
// language and the look of its main identity. Shown inside the "Advanced"
// section of the creation and registration pages. Its look pages (photo,
// theme) edit the profile's main identity.
class NyAdvancedList : public NyPageList
{
    Q_OBJECT
public:
    explicit NyAdvancedList(NyGlobalUser* profile);
    ~NyAdvancedList() override;

    NyGlobalUser* profile;
    NyThemeList* themePage;
    NyPhotoList* photoPage;
    bool languageOpen = false;
    bool appearanceOpen = false;
    QPointer<NyExpandWidget> languageSection;
    QPointer<QComboBox> languageCombo;
    QPointer<NyExpandWidget> appearanceSection;
    QPointer<NyStandardItemWidget> photoRow;
    QPointer<NyStandardItemWidget> themeRow;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onBrowseTheme();
    void onBrowsePhoto();
    void onLanguageChanged(int index);
};
