// Lists the stretched pictures of every registered page, each with the size
// in pixels of the rectangle it fills, for the build step that draws their
// artwork at that size (tools/bake_art.py). Usage: ouvrix_artlist OUT.txt
#include "engine/model.h"
#include "engine/pictures.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QString out;
    for (const ox::PageDef& d : ox::registeredPages())
        for (const ox::Element& e : d.elements)
            if (e.kind == ox::Kind::Picture && e.stretched) {
                const QSizeF size = ox::pictureImageRect(e).size();
                out += QStringLiteral("%1 %2 %3\n").arg(e.image).arg(size.width()).arg(size.height());
            }
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (f.open(QIODevice::ReadOnly) && f.readAll() == out.toUtf8())
        return 0;
    f.close();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    f.write(out.toUtf8());
    return 0;
}
