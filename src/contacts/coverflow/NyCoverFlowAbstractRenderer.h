#pragma once

class NyCoverFlowScene;
class QWidget;

// What the cover-flow widget asks of whatever draws it.
class NyCoverFlowAbstractRenderer
{
public:
    NyCoverFlowAbstractRenderer();
    virtual ~NyCoverFlowAbstractRenderer();
    NyCoverFlowAbstractRenderer(const NyCoverFlowAbstractRenderer&) = delete;
    NyCoverFlowAbstractRenderer& operator=(const NyCoverFlowAbstractRenderer&) = delete;

    // Rebuilds the renderer for the widget's current size.
    virtual void init() = 0;
    // Brings the frame up to date and draws it onto the widget; called from
    // the widget's paint event.
    virtual void paint() = 0;
    // Drops every prepared slide surface.
    virtual void clearCache() = 0;

    void setScene(NyCoverFlowScene* drawnScene) { scene = drawnScene; }
    void setWidget(QWidget* target) { widget = target; }
    // The frame must be rendered again at the next paint.
    void setDirty() { dirty = true; }
    bool isDirty() const { return dirty; }

protected:
    NyCoverFlowScene* scene = nullptr;
    bool dirty = false;
    QWidget* widget = nullptr;
};
