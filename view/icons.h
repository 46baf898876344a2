// The program's icon and the cursor pictures of the hyperlink labels.
#pragma once

#include "engine/model.h"

#include <QCursor>
#include <QIcon>

namespace ox {

// The cursor picture of a cursor kind (32 x 32, hot spot at the centre).
QCursor cursorFor(CursorKind k);
QIcon appIcon();

}  // namespace ox
