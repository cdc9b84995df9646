#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class NySettableLayout;

// A row of pictures shown as a cover flow: the centre slide faces the
// viewer, up to eight slides on each side stand turned away behind it, each
// with a reflection, and navigation slides the row sideways with an eased
// motion. Slides come from picture paths, each turned into a white square
// held by the picture pool when it first comes into sight. One overlay
// widget floats near the bottom edge.
class NyCoverFlow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QSize slideSize READ slideSize WRITE setSlideSize)
    Q_PROPERTY(int slideCount READ slideCount)
    Q_PROPERTY(int centerIndex READ centerIndex WRITE setCenterIndex)

public:
    explicit NyCoverFlow(QWidget* parent = nullptr);
    ~NyCoverFlow() override;

    int slideCount() const;
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
    QSize slideSize() const;
    void setSlideSize(QSize size);
    // 0 no reflection, 1 plain, 2 blurred (the default).
    int reflectionEffect() const;
    void setReflectionEffect(int effect);
    int centerIndex() const;
    // Where the slides' pictures come from when a list already holds them
    // in slide order: the path of slide i, asked when the slide comes into
    // sight. The paths given to insertSlide and setSlide then go unkept.
    void setPictureSource(std::function<QString(int)> pathOf);

public Q_SLOTS:
    // The picture at the path on a white square as wide as its larger side,
    // centred horizontally and standing on the bottom edge; null when the
    // picture cannot be loaded. A picture longer than 1024 pixels is first
    // scaled down to fit 1024 x 1024.
    QPixmap preparePixmap(QString path);
    // Inserts before index (clamped to 0..slideCount()); at rest the centred
    // slide stays centred.
    void insertSlide(uint index, QString path);
    void addSlide(QString path);
    // Replaces a slide's picture; shown once the prepared surfaces are
    // dropped, about a second later at rest.
    void setSlide(int index, QString path);
    void removeSlide(uint index);
    void clear();

    void showPrevious();
    void showNext();
    // Animated jump; an index that names no slide is ignored.
    void showSlide(int index);
    // Immediate jump, without animation or signal, limited into the list.
    void setCenterIndex(int index);
    bool isMoving() const;

    void render();
    // Asks for one render at the next pass of the event loop, however many
    // requests come before it.
    void triggerRender();

    // The overlay shows this widget (still owned by the caller).
    void setLayout(QWidget& widget);
    void UpdateLayout();
    void clearLayout();

Q_SIGNALS:
    // During a navigation: the final slide, announced one slide before the
    // motion gets there, or the slide on which a cut-short motion stopped.
    void centerIndexChanged(int index);
    void finalIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private Q_SLOTS:
    void onShowTimeout();
    void onClearCache();
    // One step of the motion, with the navigation's signals.
    void updateAnimation();

private:
    // Keeps a navigation inside the list after slides went away.
    void keepNavigationInList();
    // Makes the items of the slides in sight and next to it.
    void prepareShownSlides();
    QPixmap prepareSquare(const QString& path) const;

    class Private;
    Private* d;
    NySettableLayout* overlay;
    int announcedCentre;
    int pendingFinal;
    QTimer showTimer;
    QTimer cacheTimer;
};
