/*
 * Defaulted here; the virtual destructor lets a concrete renderer be deleted through this
 * interface.
 */
#include "contacts/coverflow/NyCoverFlowAbstractRenderer.h"

NyCoverFlowAbstractRenderer::NyCoverFlowAbstractRenderer() = default;

NyCoverFlowAbstractRenderer::~NyCoverFlowAbstractRenderer() = default;
