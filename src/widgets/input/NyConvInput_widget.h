#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

#include <QString>

class NySmileyWidget;
class NyTextEdit;

// The input area of a conversation or chat-room page: the smiley panel,
// hidden until asked for, above the edit in which the user types. It keeps
// no conversation state: the page reads the edit's text and clears it.
class NyConvInput_widget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    explicit NyConvInput_widget(QWidget* parent = nullptr);
    ~NyConvInput_widget() override;

    // Read by the pages, which connect to its signals directly.
    NyTextEdit* textEdit = nullptr;
    NySmileyWidget* smileyWidget = nullptr;

Q_SIGNALS:
    // The smiley panel was shown or hidden.
    void convInput_update();

public Q_SLOTS:
    void onSmileyUpdate(QString code);
    void onSmileyClick();
    void onSmileyClose();
};
