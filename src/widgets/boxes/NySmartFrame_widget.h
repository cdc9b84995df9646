#pragma once

#include <QLayout>
#include <QList>

// Places its items in rows that wrap like the words of a text: each item at
// its size hint, a new row when the next item would pass the right edge.
class NySmartFrame_widget : public QLayout
{
    Q_OBJECT
public:
    NySmartFrame_widget(QWidget* parent, int margin, int spacing);
    explicit NySmartFrame_widget(int spacing);
    ~NySmartFrame_widget() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;

private:
    int flow(const QRect& rect, bool place) const;
    int margin() const;
    int itemSpacing() const;

    QList<QLayoutItem*> items;
};
