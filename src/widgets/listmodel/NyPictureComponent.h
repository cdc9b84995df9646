#pragma once

#include "look/NyPictureItem.h"
#include "widgets/listmodel/NyBaseComponent.h"

#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;
class QRect;

// A pooled picture of a list row at a target size, drawn centred in a
// rectangle, with an optional fade-in on the global tick.
class NyPictureComponent : public NyBaseComponent
{
    Q_OBJECT
public:
    explicit NyPictureComponent(NyBaseItem* owner);
    NyPictureComponent(NyBaseItem* owner, const QPixmap& pixmap, const QSize& size, bool fade, bool keepCopy);
    NyPictureComponent(NyBaseItem* owner, const QString& path, const QSize& size, bool fade, bool keepCopy);
    ~NyPictureComponent() override;

    void setPicture(const QString& path, const QSize& size, bool fade, bool keepCopy);
    void setPixmap(const QPixmap& pixmap, const QSize& size, bool fade, bool keepCopy);
    void setSize(const QSize& size);
    // An opacity of 0 draws at the component's own fade opacity.
    void draw(QPainter* painter, const QRect& rect, float opacity);

    bool isFading() const { return fading; }

    QString picturePath;
    NyPictureItem picture;
    int targetWidth = 0;
    int targetHeight = 0;
    float opacity = 1.0f;

public Q_SLOTS:
    void onFadeUpdate();

private:
    void startFade(bool fade);

    bool fading = false;
};
