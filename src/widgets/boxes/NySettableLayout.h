#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// Shows exactly one content widget at a time; the caller decides what
// becomes of the widget it replaces.
class NySettableLayout : public QWidget
{
    Q_OBJECT
public:
    explicit NySettableLayout(QWidget* parent = nullptr);
    ~NySettableLayout() override;

    void setWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void clear();
    QWidget* contentWidget() const { return content; }

Q_SIGNALS:
    void layoutResize(NySettableLayout& layout);

protected:
    void resizeEvent(QResizeEvent* event) override;

    QVBoxLayout* box;
    // Forgets a content widget that its owner deleted while it was shown.
    QPointer<QWidget> content;
};
