/*
 * Stacks the smiley panel over the message edit and wires the two together. The edit's smiley
 * button opens the panel, and the panel's close button hides it. A picked smiley's code is typed
 * into the edit. Each show or hide is announced, so the page can relayout.
 */
#include "widgets/input/NyConvInput_widget.h"

#include "widgets/input/NySmileyWidget.h"
#include "widgets/input/NyTextEdit.h"

NyConvInput_widget::NyConvInput_widget(QWidget* parent)
    : NySettableColumnWidget(parent, QBoxLayout::TopToBottom)
{
    smileyWidget = new NySmileyWidget(this);
    connect(smileyWidget, &NySmileyWidget::smileyClose, this, &NyConvInput_widget::onSmileyClose);

    textEdit = new NyTextEdit(nullptr);
    textEdit->setMinimumHeight(20);
    textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(textEdit, &NyTextEdit::smileClick, this, &NyConvInput_widget::onSmileyClick);

    box->setSpacing(0);
    addWidget(smileyWidget, 0, Qt::Alignment());
    // Stretch 10 against 0 gives the edit all the spare height, and the panel keeps its own
    // height.
    addWidget(textEdit, 10, Qt::Alignment());

    smileyWidget->hide();
    connect(smileyWidget, &NySmileyWidget::smileyUpdate, this, &NyConvInput_widget::onSmileyUpdate);
}

NyConvInput_widget::~NyConvInput_widget()
{
    disconnect();
}

void NyConvInput_widget::onSmileyUpdate(QString code)
{
    // A code typed after a word stands apart from it.
    textEdit->insertPlainText(textEdit->toPlainText().isEmpty() ? code : QLatin1Char(' ') + code);
}

void NyConvInput_widget::onSmileyClick()
{
    if (smileyWidget->isHidden())
        smileyWidget->show();
    // Emitted on every click, even when the panel was already showing.
    Q_EMIT convInput_update();
}

void NyConvInput_widget::onSmileyClose()
{
    smileyWidget->hide();
    Q_EMIT convInput_update();
}
