/*
 * Defines the abstract api base's defaulted constructor and destructor.
 */
#include "services/NyServiceApi.h"

NyServiceApi::NyServiceApi() = default;

NyServiceApi::~NyServiceApi() = default;
