#include "shell/NyEventList.h"

NyEventList::NyEventList() = default;
