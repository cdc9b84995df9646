#pragma once

#include "core/NyTypes.h"
#include "look/NyPictureItem.h"
#include "look/NyTimer.h"

#include <QPointer>
#include <QWidget>

class NyContextualView;
class NyPageList;

// One picture at a fixed size, scaled with its aspect ratio kept and centred,
// with an optional thin frame and a drop shadow below; a new picture can fade
// in. With a page attached and clickable set, hovering shows an expand icon
// and a click opens the page in a pop-up next to the picture.
class NyPictureWidget : public QWidget
{
    Q_OBJECT
public:
    NyPictureWidget(const QString& path, const QSize& size, QWidget* parent = nullptr, bool pooled = true);
    NyPictureWidget(const QPixmap& pixmap, const QSize& size, QWidget* parent = nullptr, bool pooled = true);
    ~NyPictureWidget() override;

    void setPixmap(const QString& path, const QSize& size, bool fade);
    void setPixmap(const QPixmap& pixmap, const QSize& size, bool fade);
    void setSize(const QSize& size, bool fitToPicture);
    void setShadowHeight(int height);
    void setFramed(bool framed);
    void setContextualPage(NyPageList* page);

    QSize sizeHint() const override;

    NyPictureItem item;
    QString path;
    int frameWidth = 0;
    int shadowHeight = 0;
    QPointer<NyPictureWidget> expandIcon;
    NyContextualView* view = nullptr;
    QPointer<NyPageList> contextualPage;
    bool pressed = false;
    // Set by the owner right after construction.
    bool clickable = false;
    int placement = 1;
    NyTimer fadeTimer;
    float opacity = 1.0f;

Q_SIGNALS:
    void photoEntered();
    void photoLeft();
    void updateDynamicWidget(QObject& source, dynamicInterfaceOption option);

public Q_SLOTS:
    void onViewHidden(NyContextualView& view);
    void onFadeUpdate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void startFade();

    int w = 0;
    int h = 0;
    // Milliseconds the current fade has run, every tick counting at least one.
    int fadeElapsed = 0;
};
