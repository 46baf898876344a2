// The character codes that a page's KeyPress handlers receive.
#pragma once

#include <QChar>

namespace ox {

// Windows-1252 code of a typed character; '?' where it has none.
int cp1252Code(QChar c);

}  // namespace ox
