#include "qtmessagebox.h"
