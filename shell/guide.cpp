#include "shell/guide.h"

#include "shell/printing.h"
#include "shell/registry.h"

namespace ox {

Element link(const QString& name, TwipRect r, const QString& caption, CursorKind cursor)
{
    return label(name, r, caption).clear().fg(colors::blue).pt(975).cursorKind(cursor);
}

Element underline(const QString& name, int x1, int y, int x2, int widthPx)
{
    return line(name, x1, y, x2, y).fg(colors::blue).width(widthPx);
}

Element backButton(const QString& name, TwipRect r, int tab)
{
    return button(name, r, QStringLiteral("<< Précédent")).tabPos(tab);
}

Element nextButton(const QString& name, TwipRect r, int tab)
{
    return button(name, r, QStringLiteral("Suivant >>")).tabPos(tab);
}

Element text(const QString& name, TwipRect r, const QString& caption, int centiPoints)
{
    return label(name, r, caption).clear().pt(centiPoints);
}

Handler steps(std::vector<Step> s)
{
    return [s = std::move(s)](Call& c) {
        for (const Step& st : s) {
            switch (st.op) {
            case Step::Show:
                c.show(st.windows.front());
                break;
            case Step::Unload:
                c.unload(st.windows.front());
                break;
            case Step::Print:
                c.print(st.windows);
                break;
            }
        }
    };
}

MenuItem separator(const QString& name) { return menu(name, QStringLiteral("-")); }

}  // namespace ox
