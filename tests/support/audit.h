// Layout audit: checks over a window's definition that the texts read as
// laid out: hyperlink words over their gaps, captions inside their labels,
// runs of blanks that end their lines.
#pragma once

#include "engine/model.h"

#include <QString>
#include <vector>

namespace oxtest {

struct AuditProblem {
    QString window;
    QString element;
    QString message;
    QString text() const { return window + "." + element + ": " + message; }
};

std::vector<AuditProblem> auditWindow(const ox::PageDef& def);

}  // namespace oxtest
