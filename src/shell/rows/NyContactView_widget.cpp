#include "shell/rows/NyContactView_widget.h"

NyContactView_widget::NyContactView_widget(QWidget* parent)
    : NyViewWidget(parent)
    , model(this, nullptr)
    , delegate(nullptr)
{
    setModelDelegate(&model, &delegate);
}

NyContactView_widget::~NyContactView_widget()
{
    // The base view must not reach a model that is about to go.
    setModel(nullptr);
    baseModel = nullptr;
}
