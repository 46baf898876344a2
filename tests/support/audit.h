// Layout audit: checks over a window's definition that the texts read as
// laid out: hyperlink words over their gaps, captions inside their labels,
// the drawn ink of each whole line inside its label's text area, runs of
// blanks that end their lines.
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

// The audit's check of one hyperlink word of a window: the problems it finds
// (a glyph of the sentence under the word, the text before or after it too
// far away), and the sentence whose line the word lies on, with whether that
// sentence has text before and after the word on the line.
struct LinkCheck {
    std::vector<AuditProblem> problems;
    QString sentence;  // empty when the word lies on no sentence's line
    bool textBefore = false, textAfter = false;
};
LinkCheck auditLink(const ox::PageDef& def, const QString& link);

}  // namespace oxtest
