#include "diskerror.h"
