/*
 * Binds a list-row part to its owning row, which may be null.
 */
#include "widgets/listmodel/NyBaseComponent.h"

NyBaseComponent::NyBaseComponent(NyBaseItem* owner)
    : owner(owner)
{
}

NyBaseComponent::~NyBaseComponent() = default;
