#pragma once

#include "core/NyTypes.h"
#include "widgets/pages/NyTitleFooter_pageList.h"

#include <QPointer>

class NyColorList;
class NyContactUser;
class NyExpandWidget;
class NyItemWidget;
class NyMasterUser;
class NyMessageWidget;
class NyPhotoList;
class NyServiceInterpreter;
class NyStandardItemWidget;
class NyThemeList;
class NyContactWidget;
class NyUserWidget;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QSlider;

// The options page of one identity: its nick, status and status message,
// the program's language, its photo, theme, bubble and text colours, font,
// the docking of the conversation window, and the photo size of contact
// rows with a live preview of a message and of a contact row.
//
// Nearly every control acts on the identity at once. Confirm (or Return)
// checks the nick, gives every identity of the profile the contact photo
// size, saves the profile and pushes the identity's presence to its
// accounts. The identity's default status changes only when the user
// chooses one in the list; what the accounts do meanwhile only moves the
// list.
//
// The preview row shows a contact of an account made for display alone:
// that account never connects, never enters the account registry and
// writes no file; it goes when the page is left.
class NyIdentityList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    explicit NyIdentityList(NyMasterUser* identity);
    ~NyIdentityList() override;

    NyMasterUser* getIdentity() const { return identity; }
    // The sub-pages, owned for the page's whole life.
    NyColorList* getColorPage() const { return colorPage; }
    NyPhotoList* getPhotoPage() const { return photoPage; }
    NyThemeList* getThemePage() const { return themePage; }
    // The contact photo size chosen on the page, in pixels.
    int getPhotoSize() const { return photoSize; }

    // What the page shows while it is shown; null otherwise.
    NyExpandWidget* generalSection() const;
    NyExpandWidget* statusSection() const;
    NyExpandWidget* languageSection() const;
    NyExpandWidget* appearanceSection() const;
    QLineEdit* nickEditor() const;
    QComboBox* statusChooser() const;
    QLineEdit* statusMessageEditor() const;
    QSlider* photoSlider() const;
    QComboBox* languageChooser() const;
    NyMessageWidget* errorMessage() const;
    NyStandardItemWidget* nickItem() const;
    NyStandardItemWidget* photoItem() const;
    NyStandardItemWidget* themeItem() const;
    NyStandardItemWidget* attachItem() const;
    NyStandardItemWidget* colorItem() const;
    NyStandardItemWidget* fontItem() const;
    NyStandardItemWidget* textColorItem() const;
    NyMessageWidget* messagePreview() const;
    NyServiceInterpreter* previewAccount() const;
    NyContactUser* previewContact() const;
    NyUserWidget* previewRow() const;

    static constexpr int nickLimit = 50;
    static constexpr int statusLimit = 200;
    static constexpr int smallestPhoto = 16;
    static constexpr int largestPhoto = 48;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void GoBack(int further) override;
    void onNickChanged(const QString& text);
    void onStatusStringChanged(const QString& text);
    void onCurrentStatusChanged(int index);
    void onPhotoChanged();
    void onFontChanged();
    void onColorChanged();
    void onTextColorChange();
    void onThemeChange();
    void onLanguageChanged(int index);
    void onConfirm();
    void onPhotoSlider(int size);
    void onUserStatusUpdate(Status status);
    void onUserStatusStringUpdate(const QString& text);
    void onUserPictureUpdate(const QString& path);
    void onAttach();
    void onKeyPressed(QKeyEvent* event);

private:
    void applyNick(const QString& text);
    void updateMessagePreview();
    void fillStatusList();
    void fillLanguageList();
    void updateAttachItem();
    // Moves the status list without it counting as the user's choice.
    void setStatusIndex(Status status);
    void showError(const QString& text);
    void refreshPreviews();

    NyMasterUser* identity;
    QPointer<QLineEdit> nickEdit;
    QPointer<QComboBox> statusList;
    QPointer<QLineEdit> statusEdit;
    QPointer<QSlider> slider;
    QPointer<QComboBox> languageList;
    QPointer<NyMessageWidget> errorBubble;
    QPointer<NyItemWidget> errorLine;
    QPointer<NyExpandWidget> general;
    QPointer<NyExpandWidget> status;
    QPointer<NyExpandWidget> language;
    QPointer<NyExpandWidget> appearance;
    QPointer<NyExpandWidget> global;
    QPointer<NyExpandWidget> message;
    QPointer<NyExpandWidget> contact;
    QPointer<NyStandardItemWidget> nickRow;
    QPointer<NyStandardItemWidget> statusRow;
    QPointer<NyStandardItemWidget> detailRow;
    QPointer<NyStandardItemWidget> photoRow;
    QPointer<NyStandardItemWidget> themeRow;
    QPointer<NyStandardItemWidget> attachRow;
    QPointer<NyStandardItemWidget> colorRow;
    QPointer<NyStandardItemWidget> fontRow;
    QPointer<NyStandardItemWidget> textColorRow;
    QPointer<NyStandardItemWidget> sizeRow;
    NyColorList* colorPage;
    NyPhotoList* photoPage;
    NyThemeList* themePage;
    QPointer<NyMessageWidget> preview;
    NyServiceInterpreter* displayAccount = nullptr;
    NyContactUser* displayContact = nullptr;
    // A contact row as the contact lists lay it out.
    QPointer<NyContactWidget> displayRow;
    int photoSize = 0;
    // The nick as it stood when the page was entered from its back page; a
    // backward departure that did not pass the check puts it back.
    QString savedNick;
    bool leavingChecked = false;
};
