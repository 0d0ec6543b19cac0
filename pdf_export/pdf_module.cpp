// velnor-pdf.so: the printed almanac's marks onto Cairo's PDF surface,
// text laid out by Pango. Cairo embeds a subset of each font it uses.

#include <cstdio>

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include "pdf_export/pdf_module_abi.h"

namespace velnor {

namespace {

cairo_status_t put_bytes(void* closure, const unsigned char* data, unsigned int length)
{
    const auto* sink = static_cast<const velnor_sink*>(closure);
    const velnor_pdf_bytes bytes{data, length};
    sink->put(sink->context, &bytes);
    return CAIRO_STATUS_SUCCESS;
}

void set_colour(cairo_t* cr, const double (&colour)[4])
{
    cairo_set_source_rgba(cr, colour[0], colour[1], colour[2], colour[3]);
}

// The fill, then the outline, of the path made.
void paint_path(cairo_t* cr, const velnor_pdf_mark& mark)
{
    if (mark.has_fill != 0) {
        set_colour(cr, mark.fill);
        if (mark.has_stroke != 0) {
            cairo_fill_preserve(cr);
        } else {
            cairo_fill(cr);
        }
    }
    if (mark.has_stroke != 0) {
        set_colour(cr, mark.stroke);
        cairo_set_line_width(cr, mark.stroke_width);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
}

void draw_text(cairo_t* cr, const velnor_pdf_mark& mark)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Metrics unhinted: the text sits where the layout reckoned it,
    // whatever the screen's settings.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout);

    PangoFontDescription* font = pango_font_description_from_string(mark.font);
    pango_font_description_set_absolute_size(font, mark.font_size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (mark.width > 0) {
        pango_layout_set_width(layout, static_cast<int>(mark.width * PANGO_SCALE));
    }
    pango_layout_set_alignment(layout, mark.align == VELNOR_PDF_CENTRE  ? PANGO_ALIGN_CENTER
                                       : mark.align == VELNOR_PDF_RIGHT ? PANGO_ALIGN_RIGHT
                                                                        : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout, mark.text, -1);
    set_colour(cr, mark.fill);
    cairo_move_to(cr, mark.x, mark.y);
    pango_cairo_show_layout(cr, layout);
    cairo_new_path(cr);
    g_object_unref(layout);
}

void draw(cairo_t* cr, const velnor_pdf_mark& mark)
{
    switch (mark.kind) {
    case VELNOR_PDF_TEXT:
        draw_text(cr, mark);
        return;
    case VELNOR_PDF_RECT:
        cairo_rectangle(cr, mark.x, mark.y, mark.width, mark.height);
        break;
    case VELNOR_PDF_LINE:
        cairo_move_to(cr, mark.x, mark.y);
        cairo_line_to(cr, mark.x + mark.width, mark.y + mark.height);
        break;
    case VELNOR_PDF_POLYGON:
        for (size_t i = 0; i < mark.point_count; ++i) {
            cairo_line_to(cr, mark.points[2 * i], mark.points[2 * i + 1]);
        }
        cairo_close_path(cr);
        break;
    case VELNOR_PDF_CIRCLE:
        cairo_new_sub_path(cr);
        cairo_arc(cr, mark.x, mark.y, mark.width, 0, 2 * G_PI);
        break;
    default:
        return;
    }
    paint_path(cr, mark);
}

void say(char* reason, size_t reason_size, cairo_status_t status)
{
    if (reason_size > 0) {
        std::snprintf(reason, reason_size, "%s", cairo_status_to_string(status));
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int
velnor_pdf_document(double width_pt, double height_pt, const char* title, const velnor_pdf_mark* marks, size_t count,
                    velnor_sink bytes, char* reason, size_t reason_size)
{
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(put_bytes, &bytes, width_pt, height_pt);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "velnor-table");
    // Cairo dates the document by the clock unless told otherwise; an
    // empty date leaves it out, and the same marks give the same bytes.
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
    cairo_t* cr = cairo_create(surface);
    bool first = true;
    for (size_t i = 0; i < count; ++i) {
        if (marks[i].kind == VELNOR_PDF_PAGE) {
            if (!first) {
                cairo_show_page(cr);
            }
            first = false;
            continue;
        }
        draw(cr, marks[i]);
    }
    cairo_show_page(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_status(surface);
    }
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        say(reason, reason_size, status);
        return VELNOR_PDF_FAILED;
    }
    return VELNOR_PDF_WRITTEN;
}

}  // namespace velnor
