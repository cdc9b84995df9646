#pragma once

#include <QWidget>

class NyParagraphWidget;
class NySafeHtml;

// Holds a paragraph, gives it a height for its width and can push its text
// against the right edge (the bubbles at the right of a line).
class NyAlignParagraphWidget : public QWidget
{
    Q_OBJECT
public:
    NyAlignParagraphWidget(const NySafeHtml& html, QWidget* parent, bool rightAlignment);
    ~NyAlignParagraphWidget() override;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    NyParagraphWidget* paragraph;
    bool rightAlignment;

public Q_SLOTS:
    void onParagraphResize();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
