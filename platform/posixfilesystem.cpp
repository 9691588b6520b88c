#include "posixfilesystem.h"
