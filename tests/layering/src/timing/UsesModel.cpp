// Wrong: timing is below the model.
#include "model/Globals.h"
#include "rundown/RowKinds.h"
