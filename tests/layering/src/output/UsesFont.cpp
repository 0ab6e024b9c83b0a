// Wrong: the core links QtCore only.
#include <QFont>
