#pragma once

// The C interface of velnor-table's printing module (velnor-pdf.so), which
// the tool loads only for --format pdf: Cairo, Pango and fontconfig stay
// out of every other start. Plain C types only, and no exception crosses
// it. The module draws what it is given and decides nothing of the layout.

#include <stddef.h>
#include <stdint.h>

#include "modules/module_sink_abi.h"

extern "C" {

enum {
    VELNOR_PDF_PAGE = 0,     // begins the next page (the first mark of each)
    VELNOR_PDF_TEXT = 1,     // `text` in the box x, y (its top), width, by `align`
    VELNOR_PDF_RECT = 2,     // x, y, width, height
    VELNOR_PDF_LINE = 3,     // from x, y to x + width, y + height, in the stroke
    VELNOR_PDF_POLYGON = 4,  // `points` (x, y pairs), closed
    VELNOR_PDF_CIRCLE = 5,   // centre x, y, radius width
};

enum { VELNOR_PDF_LEFT = 0, VELNOR_PDF_CENTRE = 1, VELNOR_PDF_RIGHT = 2 };

// One mark, in PostScript points from the page's top left corner, y down.
// Colours are red, green, blue and alpha, 0 to 1; a text is drawn in its
// fill colour.
typedef struct {
    int kind;
    double x;
    double y;
    double width;
    double height;
    int has_fill;
    double fill[4];
    int has_stroke;
    double stroke[4];
    double stroke_width;
    const char* font;  // a Pango family and style: "DejaVu Sans Mono Bold"
    double font_size;  // points
    int align;
    const char* text;  // UTF-8
    const double* points;
    size_t point_count;  // pairs
} velnor_pdf_mark;

// One run of the document's bytes, given to the sink in order.
typedef struct {
    const unsigned char* data;
    size_t length;
} velnor_pdf_bytes;

enum { VELNOR_PDF_WRITTEN = 0, VELNOR_PDF_FAILED = 1 };

// The PDF of `marks` (`count` of them), every page `width_pt` by
// `height_pt`, its fonts embedded, `title` in its metadata and no
// creation date, so that the same marks give the same bytes. The bytes go
// to `bytes`, each item a velnor_pdf_bytes. Returns VELNOR_PDF_WRITTEN, or
// VELNOR_PDF_FAILED with Cairo's reason in `reason` (`reason_size` bytes,
// NUL-terminated) when the document cannot be made.
typedef int (*velnor_pdf_document_function)(double width_pt, double height_pt, const char* title,
                                            const velnor_pdf_mark* marks, size_t count, velnor_sink bytes, char* reason,
                                            size_t reason_size);
}

inline constexpr const char* kPdfModuleFile = "velnor-pdf.so";
inline constexpr const char* kPdfDocumentSymbol = "velnor_pdf_document";
