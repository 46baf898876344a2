#include "engine/fonts.h"
#include "tests/support/testenv.h"
int main(int argc, char** argv) {
    oxtest::pinEnvironment(); QApplication app(argc, argv); oxtest::setUpApplication(app);
    ox::Registry reg;
    const ox::PageDef& d = reg.definition(argv[1]);
    for (int a = 2; a < argc; ++a) {
        const ox::Element* e = d.find(argv[a]);
        QRectF area = ox::pixelRect(e->rect); if (e->border) area.adjust(2,2,-2,-2);
        ox::FontMetrics m(e->font);
        printf("%s width %.1f height %.1f pitch %.0f blank %.1f\n", argv[a], area.width(), area.height(), m.lineHeight(), m.advance(' '));
        ox::LabelLayout lay = ox::layoutCaption(e->caption, e->font, area.width(), e->align);
        for (auto& ln : lay.lines) printf("  |%s| x0=%.0f w=%.0f\n", qPrintable(e->caption.mid(ln.begin, ln.end-ln.begin)), ln.x.empty()?0:ln.x[0], ln.width);
    }
}
