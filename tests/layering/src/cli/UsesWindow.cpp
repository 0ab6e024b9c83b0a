// Wrong: the command-line tool has no widget layer.
#include "ui/Window1.h"
