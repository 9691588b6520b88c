#include "renamerun.h"
