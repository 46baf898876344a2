// The print routine: prints each window of a print list as one sheet,
// making it live hidden first where it is not live, and reports each failed
// sheet with one message before going on with the next window.
#pragma once

#include "engine/registry.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace ox {

inline const char* kPrintError = "Impossible d'imprimer la feuille.";

void printList(Registry& reg, const QStringList& list);

// Draws a window's client area as a sheet on a page of the given device:
// true size (1440 twips to the inch) where it fits, scaled down otherwise.
void drawSheet(QPainter& p, QPagedPaintDevice& device, const LiveWindow& w);
QPageLayout::Orientation bestOrientation(const PageDef& def, const QPageLayout& layout);

// Every sheet as a page of one PDF file; finish() closes the file.
class PdfFileBackend : public PrintBackend {
public:
    explicit PdfFileBackend(const QString& path);
    ~PdfFileBackend() override;
    bool printSheet(const LiveWindow& w) override;
    bool finish();
    int pages() const { return pages_; }

private:
    struct Impl;
    Impl* d_;
    int pages_ = 0;
};

}  // namespace ox
