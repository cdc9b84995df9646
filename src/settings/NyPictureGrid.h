#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class NyDynamicInterface;
class NyExpandWidget;
class NyMasterUser;
class NyPhotoItemWidget;
class NyStandardItemWidget;

// The picture rows of an identity's picture choosers (the "Photo" page and
// the picture menu of the identity card): a section of the identity's own
// pictures under "add", and a section with the default picture of its
// status and the avatars. A file is checked before it is decoded, and only
// the identity's own pictures are ever offered for deletion. The chooser
// places what it adds itself and hears the rows through the grid's signals;
// rows and sections exist from build to release.
class NyPictureGrid : public QObject
{
    Q_OBJECT
public:
    // The hover host a row shows its preview in, asked as the row is made.
    using HostSource = std::function<NyDynamicInterface*()>;

    explicit NyPictureGrid(HostSource hoverHost);
    ~NyPictureGrid() override;

    // Makes the two sections and "add" at the top of the first one.
    void build(const QString& ownTitle, const QString& defaultTitle, const QString& addText);
    // Lists the identity's own pictures that load, unlocked, after what the
    // first section holds; then the default picture of its status and the
    // avatars that load in the second. A file equal to listedApart (shown
    // elsewhere by the chooser) is left out.
    void fill(NyMasterUser& identity, const QVector<QString>& avatars, const QString& listedApart = QString());
    // Drops the rows and the sections, with deferred deletes: the chooser
    // goes from inside the click of one of its rows.
    void release();

    // A row for the picture, or null when the file does not pass the
    // picture check or does not load; the caller places it.
    NyPhotoItemWidget* addPhotoItem(const QString& path);
    // A row for a picture the program chose, under a label of its own; the
    // caller places it.
    NyPhotoItemWidget* addLabelledItem(const QString& path, const QString& label);
    void removePhotoItem(NyPhotoItemWidget* item);

    // The row's file when deleting it is allowed: one of the identity's own
    // pictures, never its status picture, nor any file elsewhere, whatever
    // row asks. Empty otherwise.
    QString deletablePath(const NyMasterUser& identity, NyPhotoItemWidget& item) const;
    // True when the file lies in the identity's own picture folder.
    static bool isOwnPicture(const NyMasterUser& identity, const QString& path);

    const QVector<NyPhotoItemWidget*>& items() const { return photoItems; }
    NyStandardItemWidget* addItem() const { return addRow.data(); }
    NyExpandWidget* ownSection() const { return ownPictures.data(); }
    NyExpandWidget* defaultSection() const { return defaultPictures.data(); }
    NyPhotoItemWidget* defaultItem() const { return statusItem.data(); }

Q_SIGNALS:
    void addClicked();
    void pictureEntered(const QString& path);
    void pictureClicked();
    void pictureDeleteAsked(NyPhotoItemWidget& item);

private:
    NyPhotoItemWidget* makeItem(const QString& path);

    HostSource hoverHost;
    QPointer<NyStandardItemWidget> addRow;
    QVector<NyPhotoItemWidget*> photoItems;
    QPointer<NyExpandWidget> ownPictures;
    QPointer<NyExpandWidget> defaultPictures;
    QPointer<NyPhotoItemWidget> statusItem;
};
