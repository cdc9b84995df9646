/*
 * Places a 32 by 32 flag picture beside the language name and registers the name for the line's
 * text colouring, unregistering it when the line is destroyed.
 */
#include "settings/NyLanguageWidget.h"

#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"

NyLanguageWidget::NyLanguageWidget(const QString& languageName, const QString& flagPath, QWidget* parent)
    : NyItemWidget(parent)
    , flag(new NyPictureWidget(flagPath, QSize(32, 32)))
    , name(new NyTextWidget(languageName, nullptr, QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed)))
{
    addWidget(flag, 0);
    addWidget(name, 10, Qt::AlignLeft);
    registeredTexts.append(name);
    updateTextColors();
}

NyLanguageWidget::~NyLanguageWidget()
{
    registeredTexts.removeAll(name);
}
