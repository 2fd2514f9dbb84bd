/*
 * Defines the one pointer through which the model asks the user, null until it is set.
 */
#include "model/dotazy.h"

dotazy_t* Dotazy = nullptr;
