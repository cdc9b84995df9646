#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

class NyPictureChecksum;

// One picture as a widget shows it: the picture's file, the size and aspect
// mode asked for, and the scaled copy that the pool keeps for it. Widgets
// hold items by value and ask them for the pixmap when they paint.
class NyPictureItem : public QObject
{
    Q_OBJECT
public:
    NyPictureItem(const QPixmap& pixmap, const QSize& size, const Qt::AspectRatioMode& mode, bool pooled,
                  bool keepCopy);
    NyPictureItem(const QString& picturePath, const QSize& size, const Qt::AspectRatioMode& mode, bool pooled,
                  bool keepCopy);
    ~NyPictureItem() override;

    void setPixmap(const QPixmap& pixmap, const QString& path, bool keepCopy);
    void setPicture(const QString& path, bool keepCopy);
    void setSize(const QSize& size, Qt::AspectRatioMode mode);

    // Belongs to the pool's cache (or to the item): draw or copy it at once.
    QPixmap* pixmap();
    QImage image();

    int width() const { return currentSize.width(); }
    int height() const { return currentSize.height(); }
    QSize size() const { return currentSize; }

    NyPictureChecksum* sourceKey = nullptr;
    NyPictureChecksum* scaledKey = nullptr;
    QString path;
    QSize currentSize;
    QSize targetSize;
    Qt::AspectRatioMode aspectMode;
    bool dirty = true;
    bool sizeSet = false;
    QPixmap* privatePixmap = nullptr;

private:
    // Whether the pool keeps the scaled copy (registered there) or the item
    // keeps its own (privatePixmap): fixed at construction.
    bool pooled;

    void construct(const QSize& size, Qt::AspectRatioMode mode, bool isPooled);
};
