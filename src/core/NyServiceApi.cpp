/*
 * Gives the abstract library api its out-of-line default constructor and destructor.
 */
#include "core/NyServiceApi.h"

NyServiceApi::NyServiceApi() = default;

NyServiceApi::~NyServiceApi() = default;
