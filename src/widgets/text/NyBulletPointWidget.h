#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

class NyParagraphWidget;
class NyPictureWidget;
class NySafeHtml;

// One point of a list: a small shaded ball and a paragraph.
class NyBulletPointWidget : public NySettableLineWidget
{
    Q_OBJECT
public:
    explicit NyBulletPointWidget(const NySafeHtml& text, QWidget* parent = nullptr);
    ~NyBulletPointWidget() override;

    NyPictureWidget* bullet;
    NyParagraphWidget* paragraph;
};
