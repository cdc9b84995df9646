#pragma once

#include "widgets/controls/NyItemWidget.h"

class NyPictureWidget;
class NyTextWidget;

// One language line: its flag at 32 by 32 and its name, which takes the
// line's highlight colours.
class NyLanguageWidget : public NyItemWidget
{
    Q_OBJECT
public:
    NyLanguageWidget(const QString& name, const QString& flagPath, QWidget* parent = nullptr);
    ~NyLanguageWidget() override;

    NyPictureWidget* flag;
    NyTextWidget* name;
};
