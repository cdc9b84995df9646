/*
 * Stores the owning item handed in; destruction needs no extra work.
 */
#include "widgets/NyBaseComponent.h"

NyBaseComponent::NyBaseComponent(NyBaseItem* owner)
    : owner(owner)
{
}

NyBaseComponent::~NyBaseComponent() = default;
