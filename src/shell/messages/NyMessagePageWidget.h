#pragma once

#include "widgets/boxes/NySettableLayout.h"

class NyBaseContactWidget;
class NyConvInput_widget;
class NyListWidget;
class NyMasterUser;
class NyPageList;
class NyServiceInterpreter;
class NyTextEdit;
class QKeyEvent;

// What a page of messages with an input box does the same for a one-to-one
// conversation and for a room: Return sends what was typed through the
// account, the text being typed is handed on as it changes, keys typed over
// the messages go to the input, showing the page focuses the input, and a
// click on the header card shows or hides the information panel. The page
// it derives into places the message host, the input and the card.
class NyMessagePageWidget : public NySettableLayout
{
    Q_OBJECT
public:
    explicit NyMessagePageWidget(QWidget* parent = nullptr);
    ~NyMessagePageWidget() override;

    NyConvInput_widget* getInput() const { return input; }
    NyTextEdit* inputEdit() const;

public Q_SLOTS:
    void onTextEnterPressed(NyTextEdit& edit);
    void onTextChanged();
    void onKeyPressed(QKeyEvent* event);
    virtual void onShowInfo() = 0;

protected:
    void showEvent(QShowEvent* event) override;

    // Sends a text that is not blank; false keeps it in the input.
    virtual bool sendMessage(const QString& text) = 0;
    // Takes the text being typed, as it changes.
    virtual void keepTypedText(const QString& text) = 0;

    // Writes the text to the named conversation or room with the identity's
    // markup; false when the account or the identity cannot write it. The
    // library echoes the message as a sent one, which is shown then.
    static bool writeMessage(NyServiceInterpreter* account, NyMasterUser* identity, const QString& to,
                             const QString& text);
    // The card's photo opens the menu, and a click on the card calls
    // onShowInfo.
    void setUpHeader(NyBaseContactWidget* card, NyPageList* menu);
    // Stops every signal of the page's parts from reaching the page.
    void disconnectParts();

    NyListWidget* messageHost;
    NyConvInput_widget* input;

private:
    NyBaseContactWidget* header = nullptr;
};
