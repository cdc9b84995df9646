#pragma once

#include "widgets/controls/NyItemWidget.h"

class NyButtonWidget;
class NyTextWidget;
class QPlainTextEdit;

// A small entry for several names at once: a title, a close button "x", a
// text box and "Ok" and "Cancel". "Ok" hands over every name typed, lower
// case, cut at blanks, semicolons and line feeds, then empties the box.
class NyRegisterUserWidget : public NyItemWidget
{
    Q_OBJECT
public:
    explicit NyRegisterUserWidget(QWidget* parent = nullptr);
    ~NyRegisterUserWidget() override;

    void setTitle(const QString& text);
    void setCloseButtonHidden(bool hidden);
    void focusTextBox();

    // The names a text stands for, in the order typed; runs of separators
    // count as one.
    static QStringList names(const QString& text);

    NyTextWidget* getTitle() const { return title; }
    QPlainTextEdit* getTextBox() const { return textBox; }
    NyButtonWidget* getCloseButton() const { return closeButton; }
    NyButtonWidget* getOkButton() const { return okButton; }
    NyButtonWidget* getCancelButton() const { return cancelButton; }

Q_SIGNALS:
    void userRegister(QString name);
    void userRegisterConfirm();
    void userRegisterCancel();

public Q_SLOTS:
    void onConfirm();
    void onCancel();

private:
    NyTextWidget* title;
    NyButtonWidget* closeButton;
    QPlainTextEdit* textBox;
    NyButtonWidget* okButton;
    NyButtonWidget* cancelButton;
};
