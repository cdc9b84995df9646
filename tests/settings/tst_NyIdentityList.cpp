#include "NyScriptedDialogs.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "app/NyClientController.h"
#include "core/NyDirectoryManager.h"
#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "model/NyMessageMarkup.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyColorList.h"
#include "settings/NyIdentityList.h"
#include "settings/NyPhotoList.h"
#include "settings/NyThemeList.h"
#include "shell/NyClientView.h"
#include "shell/NyQuickView.h"
#include "shell/NyQuickViewController.h"
#include "shell/NyUserWidget.h"
#include "shell/cards/NyUserPopUpWidget.h"
#include "shell/rows/NyContactWidget.h"
#include "widgets/boxes/NySettableLayout.h"
#include "widgets/boxes/NySplitterWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyScrollBarWidget.h"
#include "widgets/hosts/NyScrollerWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <QSignalSpy>

namespace {

NyClientController* client()
{
    return NyClientController::instance();
}

// An account of the identity that counts the presence pushed to it.
class CountingAccount : public NyServiceInterpreter
{
public:
    explicit CountingAccount(NyMasterUser* identity, const QString& accountLogin)
        : NyServiceInterpreter(nullptr, identity)
    {
        setLogin(accountLogin);
        setCreated(true);
    }
    QString ServiceType() override { return QStringLiteral("Nyvora (XMPP)"); }
    void UpdateAccount() override { ++updates; }
    int updates = 0;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString valueIn(const QByteArray& xml, const QByteArray& element)
{
    const QByteArray open = "<" + element + ">";
    const qsizetype start = xml.indexOf(open);
    const qsizetype end = xml.indexOf("</" + element + ">", start);
    if (start < 0 || end < 0)
        return QString();
    return QString::fromUtf8(xml.mid(start + open.size(), end - start - open.size()));
}

// Every file under the users folder with its bytes.
QMap<QString, QByteArray> usersFiles()
{
    QMap<QString, QByteArray> files;
    QDirIterator it(QStringLiteral("nyData/nyUsers"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, readAll(path));
    }
    return files;
}

NyButtonWidget* footerButton(NyTitleFooter_pageList& page, const QString& text)
{
    if (!page.footer)
        return nullptr;
    for (NyButtonWidget* button : page.footer->findChildren<NyButtonWidget*>())
        if (button->textWidget && button->textWidget->getText() == text)
            return button;
    return nullptr;
}

void click(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

// A saved profile whose main identity is "Alice" with one account, a
// second identity, and the page of one of them shown after a page to go
// back to.
struct Scene
{
    explicit Scene(bool secondary = false)
        : profile(client()->addGlobalUser())
        , main(profile->mainMasterUser)
    {
        profile->login = QStringLiteral("alice@localhost");
        main->saved = true;
        main->setNick(QStringLiteral("Alice"));
        mainAccount = new CountingAccount(main, QStringLiteral("alice@localhost"));
        main->accounts.append(mainAccount);
        other = profile->addMasterUser();
        other->saved = true;
        other->setNick(QStringLiteral("Work"));
        otherAccount = new CountingAccount(other, QStringLiteral("work@localhost"));
        other->accounts.append(otherAccount);
        client()->keepGlobalUser(profile);
        identity = secondary ? other : main;
        page = new NyIdentityList(identity);
        host.resize(320, 600);
        host.setPage(&before);
        host.setPage(page);
        host.show();
    }
    ~Scene()
    {
        host.setPage(&after);
        delete page;
        client()->DeleteAccount(profile);
        NyTest::flushDeletes();
    }

    void confirm() { click(footerButton(*page, QStringLiteral("Confirm"))); }
    void typeNick(const QString& nick)
    {
        page->nickEditor()->selectAll();
        if (nick.isEmpty())
            QTest::keyClick(page->nickEditor(), Qt::Key_Backspace);
        else
            NyTest::typeText(page->nickEditor(), nick);
    }
    QByteArray profileFile() const { return readAll(profile->folder->filePath(QStringLiteral("globalUser.xml"))); }
    QByteArray identityFile(NyMasterUser* user) const
    {
        return readAll(user->folder->filePath(QStringLiteral("masterUser.xml")));
    }

    QPointer<NyGlobalUser> profile;
    NyMasterUser* main;
    NyMasterUser* other = nullptr;
    NyMasterUser* identity = nullptr;
    CountingAccount* mainAccount = nullptr;
    CountingAccount* otherAccount = nullptr;
    NyIdentityList* page = nullptr;
    NyListWidget host;
    NyPageList before;
    NyPageList after;
};

}

class tst_NyIdentityList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        NyGlobalController::instance()->loadTranslators();
        NyServiceTest::startAccounts();
        NyServiceTest::emptyUsersFolder();
        client()->create();
    }

    void init() { NyGlobalController::instance()->setLanguageIndex(0); }

    void cleanupTestCase()
    {
        NyClientController::kill();
        NyTest::flushDeletes();
        NyServiceTest::stopAccounts();
    }

    void cleanup() { NyTest::flushDeletes(); }

    // The page as it opens: sections, rows, the identity's values, and the
    // previews of a message and of a contact row.
    void pageShowsTheIdentity()
    {
        Scene scene;
        NyIdentityList* page = scene.page;
        QVERIFY(page->shown);
        QCOMPARE(page->title, QStringLiteral("Identity"));
        QCOMPARE(page->generalSection()->headerItem->title->getText(), QStringLiteral("General"));
        QCOMPARE(page->statusSection()->headerItem->title->getText(), QStringLiteral("Status"));
        QCOMPARE(page->languageSection()->headerItem->title->getText(), QStringLiteral("Language"));
        QCOMPARE(page->appearanceSection()->headerItem->title->getText(), QStringLiteral("Appearance"));
        QVERIFY(!page->generalSection()->isCollapsed());
        QVERIFY(!page->statusSection()->isCollapsed());
        QVERIFY(page->languageSection()->isCollapsed());
        QVERIFY(page->appearanceSection()->isCollapsed());
        QCOMPARE(page->nickEditor()->text(), QStringLiteral("Alice"));
        QCOMPARE(page->nickEditor()->maxLength(), 50);
        QCOMPARE(page->statusMessageEditor()->maxLength(), 200);
        QCOMPARE(page->photoSlider()->minimum(), 16);
        QCOMPARE(page->photoSlider()->maximum(), 48);
        QCOMPARE(page->photoSlider()->value(), 32);
        QCOMPARE(page->getPhotoSize(), 32);
        QComboBox* statuses = page->statusChooser();
        QCOMPARE(statuses->count(), 4);
        QCOMPARE(statuses->itemText(0), QStringLiteral("Online"));
        QCOMPARE(statuses->itemText(3), QStringLiteral("Invisible"));
        QVERIFY(!statuses->itemIcon(2).isNull());
        QCOMPARE(statuses->currentIndex(), 0);
        QCOMPARE(page->languageChooser()->count(), 2);
        QCOMPARE(page->languageChooser()->currentIndex(), 0);
        QCOMPARE(page->attachItem()->text->getText(), QStringLiteral("Attach interface"));
        QVERIFY(!page->errorMessage()->isVisible());
        // The message preview in the identity's colours and font.
        const QString markup = page->messagePreview()->bubble->fullText().html();
        QVERIFY2(markup.contains(QStringLiteral("Hello world")), qPrintable(markup));
        QVERIFY(markup.contains(QStringLiteral("font-family: ") + scene.identity->getFont().family()));
        // The contact row preview shows the identity as its contacts do.
        NyContactUser* contact = page->previewContact();
        QVERIFY(contact && page->previewRow());
        QCOMPARE(contact->getNick(), QStringLiteral("Alice"));
        QCOMPARE(contact->getLogin(), QStringLiteral("alice@localhost"));
        QCOMPARE(contact->getStatus(), Offline);
        QVERIFY(page->previewRow()->noMoreButton);
        QVERIFY(page->previewRow()->noFlash);
        page->appearanceSection()->expand();
        NyTest::saveScreenshot(scene.host, QStringLiteral("identity-options"));
        // Typing the nick shows in the preview at once.
        scene.typeNick(QStringLiteral("Alicia"));
        QCOMPARE(contact->getNick(), QStringLiteral("Alicia"));
        QCOMPARE(scene.identity->getNick(), QStringLiteral("Alicia"));
        // The profile's login stays its address.
        QCOMPARE(scene.profile->login, QStringLiteral("alice@localhost"));
        // Its section stays open for the next showing.
        scene.host.setPage(&scene.after);
        scene.host.setPage(page);
        QVERIFY(!page->appearanceSection()->isCollapsed());
        page->appearanceSection()->collapse();
    }

    // The message and contact row previews show the identity's picture as it
    // changes: a photo, another photo after it, and the status default.
    void previewsFollowThePicture()
    {
        Scene scene;
        QImage photo(40, 40, QImage::Format_ARGB32);
        photo.fill(Qt::magenta);
        QVERIFY(photo.save(QStringLiteral("nyData/preview1.png")));
        photo.fill(Qt::cyan);
        QVERIFY(photo.save(QStringLiteral("nyData/preview2.png")));
        for (const QString& path : { QStringLiteral("nyData/preview1.png"), QStringLiteral("nyData/preview2.png"),
                                     scene.identity->getStatusPicture() }) {
            scene.identity->setPicture(path);
            QCOMPARE(scene.identity->getPicture(), path);
            QCOMPARE(scene.page->messagePreview()->picture->path, path);
            QCOMPARE(scene.page->previewContact()->getPicture(), path);
        }
    }

    // Confirm with an empty nick: the message under the nick row, the row
    // marked, the page kept, no file written, no presence pushed. Left by
    // another road, the identity takes its folder's name.
    void emptyNickIsRefused()
    {
        Scene scene;
        const QMap<QString, QByteArray> files = usersFiles();
        scene.typeNick(QString());
        QCOMPARE(scene.page->nickEditor()->text(), QString());
        scene.confirm();
        QVERIFY(scene.page->shown);
        QCOMPARE(scene.host.currentPage.data(), static_cast<NyPageList*>(scene.page));
        NyMessageWidget* error = scene.page->errorMessage();
        QCOMPARE(error->bubble->fullText().html(), QStringLiteral("Please enter a nick."));
        QVERIFY(error->isVisible());
        QCOMPARE(error->parentWidget(), scene.page->generalSection()->content);
        QVERIFY(error->y() > scene.page->nickItem()->y());
        QVERIFY(scene.page->nickItem()->isHighlighted());
        QCOMPARE(usersFiles(), files);
        QCOMPARE(scene.mainAccount->updates, 0);
        NyTest::saveScreenshot(scene.host, QStringLiteral("identity-empty-nick"));
        scene.host.setPage(&scene.after);
        QCOMPARE(scene.identity->getNick(), scene.identity->folder->getFolderName());
        QCOMPARE(usersFiles(), files);
    }

    // A secondary identity may not take the main identity's nick, in any
    // letter case; the main identity keeps its own; two secondary
    // identities may share one.
    void nickTakenByTheMainIdentity_data()
    {
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("secondary takes the main nick") << true << QStringLiteral("aLICE") << false;
        QTest::newRow("main keeps its nick") << false << QStringLiteral("ALICE") << true;
        QTest::newRow("secondary shares another's nick") << true << QStringLiteral("Home") << true;
        QTest::newRow("secondary takes the main login") << true << QStringLiteral("alice@localhost") << true;
    }

    void nickTakenByTheMainIdentity()
    {
        QFETCH(bool, secondary);
        QFETCH(QString, nick);
        QFETCH(bool, accepted);
        Scene scene(secondary);
        NyMasterUser* third = scene.profile->addMasterUser();
        third->setNick(QStringLiteral("Home"));
        scene.typeNick(nick);
        scene.confirm();
        QCOMPARE(!scene.page->shown, accepted);
        if (accepted) {
            QCOMPARE(scene.host.currentPage.data(), &scene.before);
            QCOMPARE(valueIn(scene.identityFile(scene.identity), "nick"), nick);
        } else {
            QCOMPARE(scene.page->errorMessage()->bubble->fullText().html(),
                     nick + QStringLiteral(" already taken by an identity."));
            QVERIFY(scene.page->nickItem()->isHighlighted());
        }
        QCOMPARE(scene.profile->login, QStringLiteral("alice@localhost"));
    }

    // The slider writes the detail level at once; the photo size waits for
    // Confirm, and leaving otherwise keeps the level but no size and no file.
    void sliderSetsTheDetailLevel_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("detail");
        QTest::newRow("31") << 31 << 0;
        QTest::newRow("32") << 32 << 1;
        QTest::newRow("47") << 47 << 1;
        QTest::newRow("48") << 48 << 2;
    }

    void sliderSetsTheDetailLevel()
    {
        QFETCH(int, size);
        QFETCH(int, detail);
        Scene scene;
        scene.identity->setPhotoSize(20, 20);
        scene.host.setPage(&scene.after);
        scene.host.setPage(scene.page);
        const QMap<QString, QByteArray> files = usersFiles();
        scene.page->photoSlider()->setValue(size);
        QCOMPARE(scene.identity->contactDetail, detail);
        QCOMPARE(scene.identity->photoWidth, 20);
        QCOMPARE(scene.page->previewRow()->photoSize, QSize(size, size));
        // The preview is a contact row in the layout of that size: one line,
        // nick over status, or with the login between them.
        auto* row = qobject_cast<NyContactWidget*>(scene.page->previewRow());
        QVERIFY(row);
        QCOMPARE(row->getEffectiveMode(), detail);
        QCOMPARE(row->getStatusText() != nullptr, detail >= 1);
        QCOMPARE(row->getLoginText() != nullptr, detail >= 2);
        if (detail >= 2)
            QCOMPARE(row->getLoginText()->getText(), scene.page->previewContact()->getLogin());
        scene.host.setPage(&scene.after);
        QCOMPARE(scene.identity->contactDetail, detail);
        QCOMPARE(scene.identity->photoWidth, 20);
        QCOMPARE(usersFiles(), files);
    }

    // Confirm gives every identity the size, writes the profile's and the
    // identities' files and pushes the presence to each of the identity's
    // accounts once; then the page goes back.
    void confirmAppliesTheSizeEverywhere()
    {
        Scene scene;
        scene.page->photoSlider()->setValue(48);
        scene.typeNick(QStringLiteral("Alicia"));
        scene.confirm();
        QVERIFY(!scene.page->shown);
        QCOMPARE(scene.host.currentPage.data(), &scene.before);
        for (NyMasterUser* user : { scene.main, scene.other }) {
            QCOMPARE(user->photoWidth, 48);
            QCOMPARE(user->photoHeight, 48);
            QCOMPARE(user->contactDetail, 2);
            QCOMPARE(valueIn(scene.identityFile(user), "photo_size"), QStringLiteral("48"));
            QCOMPARE(valueIn(scene.identityFile(user), "contact_detail"), QStringLiteral("2"));
        }
        QCOMPARE(valueIn(scene.identityFile(scene.main), "nick"), QStringLiteral("Alicia"));
        QCOMPARE(valueIn(scene.profileFile(), "login"), QStringLiteral("alice@localhost"));
        QCOMPARE(valueIn(scene.profileFile(), "master_user_number"), QStringLiteral("2"));
        QCOMPARE(scene.mainAccount->updates, 1);
        QCOMPARE(scene.otherAccount->updates, 0);
    }

    // The user's choice sets the default status (and the live one while
    // connected); the account dropping its connection meanwhile only moves
    // the list, and Confirm stores the user's choice.
    void droppedConnectionLeavesTheDefaultStatus()
    {
        Scene scene;
        scene.mainAccount->OnAccountConnected(QStringLiteral("alice@localhost/nyvora"));
        QVERIFY(scene.identity->isConnected());
        QCOMPARE(scene.identity->getStatus(), Online);
        QComboBox* statuses = scene.page->statusChooser();
        statuses->setCurrentIndex(2);
        QCOMPARE(scene.identity->defaultStatus, Busy);
        QCOMPARE(scene.identity->getStatus(), Busy);
        QCOMPARE(scene.page->previewContact()->getStatus(), Busy);

        scene.mainAccount->OnAccountDisconnected();
        QVERIFY(!scene.identity->isConnected());
        QCOMPARE(statuses->currentIndex(), 3);
        QCOMPARE(scene.identity->defaultStatus, Busy);
        QCOMPARE(scene.page->previewContact()->getStatus(), Offline);
        scene.confirm();
        QVERIFY(!scene.page->shown);
        QCOMPARE(scene.identity->defaultStatus, Busy);
        QCOMPARE(valueIn(scene.identityFile(scene.identity), "default_status"), QString::number(int(Busy)));

        // Offline, a choice changes only the default.
        scene.host.setPage(scene.page);
        QCOMPARE(statuses = scene.page->statusChooser(), scene.page->statusChooser());
        QCOMPARE(statuses->currentIndex(), 2);
        statuses->setCurrentIndex(1);
        QCOMPARE(scene.identity->defaultStatus, Away);
        // Back online, the identity takes its default.
        scene.mainAccount->OnAccountConnected(QStringLiteral("alice@localhost/nyvora"));
        QCOMPARE(scene.identity->getStatus(), Away);
        QCOMPARE(statuses->currentIndex(), 1);
    }

    // Typing the name of the current status stores no message and empties
    // the edit; another text is the message.
    void statusMessage()
    {
        Scene scene;
        scene.mainAccount->OnAccountConnected(QStringLiteral("alice@localhost/nyvora"));
        QLineEdit* edit = scene.page->statusMessageEditor();
        QCOMPARE(edit->text(), QString());
        NyTest::typeText(edit, QStringLiteral("Lunch"));
        QCOMPARE(scene.identity->getStatusString(true), QStringLiteral("Lunch"));
        QCOMPARE(scene.page->previewContact()->getStatusString(true), QStringLiteral("Lunch"));
        edit->clear();
        NyTest::typeText(edit, QStringLiteral("Online"));
        QCOMPARE(scene.identity->getStatusString(true), QString());
        QCOMPARE(edit->text(), QString());
        scene.mainAccount->setStatus(SERVICE_DISCONNECTED);
    }

    // Choosing French rebuilds the page in French at once, French selected,
    // and stores the choice in the profile.
    void languageChangeRebuildsThePage()
    {
        Scene scene;
        QPointer<QComboBox> before = scene.page->languageChooser();
        scene.page->languageChooser()->setCurrentIndex(1);
        QVERIFY(scene.page->shown);
        QCOMPARE(scene.host.currentPage.data(), static_cast<NyPageList*>(scene.page));
        QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), 1);
        QCOMPARE(scene.profile->languageIndex, 1);
        QCOMPARE(scene.page->title, QStringLiteral("Identité"));
        QCOMPARE(scene.page->generalSection()->headerItem->title->getText(), QStringLiteral("Général"));
        QCOMPARE(scene.page->nickItem()->text->getText(), QStringLiteral("Pseudo :"));
        QCOMPARE(scene.page->statusChooser()->itemText(0), QStringLiteral("En ligne"));
        QCOMPARE(scene.page->languageChooser()->currentIndex(), 1);
        QCOMPARE(scene.page->languageChooser()->itemText(0), QStringLiteral("Anglais"));
        QCOMPARE(scene.page->languageChooser()->itemText(1), QStringLiteral("Français"));
        QVERIFY(footerButton(*scene.page, QStringLiteral("Valider")));
        QVERIFY(scene.page->languageChooser() != before.data());
        NyTest::flushDeletes();
        QVERIFY(!before);
        scene.page->languageSection()->expand();
        NyTest::saveScreenshot(scene.host, QStringLiteral("identity-options-fr"));
        scene.page->languageSection()->collapse();
    }

    // Return confirms; the keypad's Enter does not.
    void returnConfirms_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirms");
        QTest::newRow("return") << int(Qt::Key_Return) << true;
        QTest::newRow("enter") << int(Qt::Key_Enter) << false;
    }

    void returnConfirms()
    {
        QFETCH(int, key);
        QFETCH(bool, confirms);
        Scene scene;
        QKeyEvent event(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        Q_EMIT scene.host.keyPressed(&event);
        QCOMPARE(!scene.page->shown, confirms);
        QCOMPARE(scene.mainAccount->updates, confirms ? 1 : 0);
    }

    // The font and the text colour through the standard dialogs; a cancel
    // changes nothing.
    void fontAndTextColour()
    {
        Scene scene;
        NyScriptedDialogs dialogs;
        const QFont before = scene.identity->getFont();
        click(scene.page->fontItem());
        QCOMPARE(dialogs.fontRequests.size(), 1);
        QCOMPARE(scene.identity->getFont(), before);
        QFont chosen(QStringLiteral("Liberation Serif"), 13);
        dialogs.fonts.append(chosen);
        click(scene.page->fontItem());
        QCOMPARE(scene.identity->getFont(), chosen);
        QVERIFY(scene.page->messagePreview()->bubble->fullText().html().contains(QStringLiteral("Liberation Serif")));

        QSignalSpy textColour(scene.identity, &NyMasterUser::masterUser_textUpdate);
        click(scene.page->textColorItem());
        QCOMPARE(dialogs.colorRequests, QList<QColor>({ QColor(Qt::black) }));
        QCOMPARE(textColour.count(), 0);
        dialogs.colors.append(QColor(10, 120, 200));
        click(scene.page->textColorItem());
        QCOMPARE(scene.identity->textColor, QColor(10, 120, 200));
        QCOMPARE(textColour.count(), 1);
        QVERIFY(scene.page->messagePreview()->bubble->fullText().html().contains(QStringLiteral("#0a78c8")));
    }

    // The photo, theme and bubble colour rows open their page for this
    // identity; going back from there shows this page rebuilt.
    void subPagesOpenAndComeBack_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("photo") << 0;
        QTest::newRow("theme") << 1;
        QTest::newRow("bubble colour") << 2;
    }

    void subPagesOpenAndComeBack()
    {
        QFETCH(int, which);
        Scene scene(true);
        NyIdentityList* page = scene.page;
        NyStandardItemWidget* rows[] = { page->photoItem(), page->themeItem(), page->colorItem() };
        NyPageList* pages[] = { page->getPhotoPage(), page->getThemePage(), page->getColorPage() };
        QVERIFY(rows[which]->arrowVisible);
        click(rows[which]);
        QCOMPARE(scene.host.currentPage.data(), pages[which]);
        QCOMPARE(page->getPhotoPage()->identity(), scene.other);
        QCOMPARE(page->getThemePage()->identity(), scene.other);
        QCOMPARE(page->getColorPage()->identity(), scene.other);
        QVERIFY(!page->shown);
        QVERIFY(!page->nickEditor());
        pages[which]->GoBack(0);
        QCOMPARE(scene.host.currentPage.data(), static_cast<NyPageList*>(page));
        QCOMPARE(page->nickEditor()->text(), QStringLiteral("Work"));
    }

    // Scrolled to its end, the page has the zone that scrolls it back over
    // its top rows, "Change photo" among them: a click on a row still opens
    // that row's page, whichever row it is.
    void subPagesOpenFromAScrolledPage_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("photo") << 0;
        QTest::newRow("theme") << 1;
        QTest::newRow("bubble colour") << 2;
    }

    void subPagesOpenFromAScrolledPage()
    {
        QFETCH(int, which);
        Scene scene;
        NyIdentityList* page = scene.page;
        NyBaseListWidget* list = scene.host.body;
        // The page's slide in has ended.
        QTRY_VERIFY(!list->transitionTimer.isActive());
        NyTest::clickThroughWindow(*page->appearanceSection()->headerItem, QPoint(10, 5));
        QTRY_VERIFY(page->photoItem()->isVisible());
        // A window just low enough that, scrolled to its end, the page shows
        // "Change photo" 20 pixels under its top edge.
        NyStandardItemWidget* photo = page->photoItem();
        const int photoTop = photo->mapTo(list->itemColumn, QPoint()).y();
        scene.host.resize(320, scene.host.height() - list->height() + list->contentHeight() - photoTop + 20);
        QScrollBar* bar = list->scrollBar;
        QTRY_VERIFY(bar->maximum() > 0);
        // Turned over the rows' texts, away from the lists and the slider
        // that the wheel would change.
        const QPoint overText(10, list->height() / 2);
        for (int turns = 0; bar->value() < bar->maximum() && turns < 20; ++turns)
            NyTest::turnWheel(*list, overText, -1);
        QCOMPARE(bar->value(), bar->maximum());
        // The case at hand: "Change photo" lies under the zone.
        const QRect photoInList(photo->mapTo(list, QPoint()), photo->size());
        QVERIFY(list->upScroller->isVisible());
        QVERIFY(list->upScroller->geometry().contains(photoInList.center()));

        NyStandardItemWidget* rows[] = { page->photoItem(), page->themeItem(), page->colorItem() };
        NyPageList* pages[] = { page->getPhotoPage(), page->getThemePage(), page->getColorPage() };
        NyTest::clickThroughWindow(*rows[which], rows[which]->rect().center());
        QCOMPARE(scene.host.currentPage.data(), pages[which]);
    }

    // The attach row docks the conversation window into the main window and
    // back, following the profile's setting.
    void attachRowDocksTheConversationWindow()
    {
        Scene scene;
        NyClientView* main = client()->getClientView();
        QVERIFY(main);
        NyConversationView window;
        NyConversationController::instance()->setConversationWindow(&window);
        NyStandardItemWidget* row = scene.page->attachItem();
        click(row);
        QVERIFY(scene.profile->isAttached);
        QVERIFY(window.isAttached());
        QCOMPARE(main->dockHolder->contentWidget(), static_cast<QWidget*>(window.getSplitter()));
        QCOMPARE(row->text->getText(), QStringLiteral("Detach interface"));
        click(row);
        QVERIFY(!scene.profile->isAttached);
        QVERIFY(!window.isAttached());
        QVERIFY(window.isWindow());
        QVERIFY(!main->docked);
        QCOMPARE(row->text->getText(), QStringLiteral("Attach interface"));
        NyConversationController::instance()->setConversationWindow(nullptr);
    }

    // Resting on the preview row's photo shows the contact's detail pop-up
    // in the hover panel, as on a contact list; the row offers no "+" menu.
    // Leaving the page takes the pop-up down with the row.
    void previewRowShowsTheDetailPopUp()
    {
        QWidget master;
        master.resize(300, 400);
        NyQuickViewController::instance()->create(&master);
        NyQuickView* panel = NyQuickViewController::instance()->quickView;
        QVERIFY(panel);
        {
            Scene scene;
            scene.page->appearanceSection()->expand();
            auto* row = qobject_cast<NyContactWidget*>(scene.page->previewRow());
            QVERIFY(row && row->photo);
            QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
            QCoreApplication::sendEvent(row, &enter);
            QVERIFY(!row->moreButton);
            QCoreApplication::sendEvent(row->photo, &enter);
            QPointer<NyUserPopUpWidget> details = row->getUserPopUp();
            QVERIFY(details);
            QCOMPARE(details->parentWidget(), static_cast<QWidget*>(panel));
            QCOMPARE(details->getUser(), static_cast<NyUser*>(scene.page->previewContact()));
            scene.host.setPage(&scene.after);
            QVERIFY(!details);
        }
        NyQuickViewController::kill();
        NyTest::flushDeletes();
    }

    // The preview's account never connects, never enters the registry and
    // writes nothing; it goes with the page's widgets.
    void previewAccountIsForDisplayOnly()
    {
        NyServiceTest::AccountSignals registered(&NyServiceController::serviceRegistered);
        const QVector<NyServiceInterpreter*> services = NyServiceController::instance()->getServices();
        Scene scene;
        const QMap<QString, QByteArray> files = usersFiles();
        QPointer<NyServiceInterpreter> account = scene.page->previewAccount();
        QVERIFY(account);
        QCOMPARE(account->ServiceType(), QStringLiteral("Nyvora (XMPP)"));
        QVERIFY(!scene.identity->accounts.contains(account.data()));
        QVERIFY(!account->isInManager());
        QVERIFY(account->isDisconnected());
        QVERIFY(!account->getFolder());
        QPointer<NyContactUser> contact = scene.page->previewContact();
        QCOMPARE(contact->getContactType(), CONTACT_STORED);
        scene.page->photoSlider()->setValue(40);
        scene.typeNick(QStringLiteral("Someone"));
        scene.host.setPage(&scene.after);
        QVERIFY(!account);
        QVERIFY(!contact);
        QCOMPARE(registered.count(), 0);
        QCOMPARE(NyServiceController::instance()->getServices(), services);
        QCOMPARE(usersFiles(), files);
    }
};

NY_TEST_MAIN(tst_NyIdentityList)
#include "tst_NyIdentityList.moc"
