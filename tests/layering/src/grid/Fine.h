// Allowed: its own folder, QtCore by class and by module path, a standard header.
#include "grid/Other.h"
#include <QString>
#include <QtCore/QObject>
#include <vector>
