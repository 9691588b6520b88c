#include "directorylisting.h"
