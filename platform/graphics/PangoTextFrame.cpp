#include "platform/graphics/PangoTextFrame.h"

#include "platform/core/Utf16.h"
#include "platform/graphics/ShadowPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>

namespace platform::graphics {

namespace {

// A context of our own keeps the machine's resolution, font options and locale out of the results.
PangoContext* makeFixedContext()
{
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* made = pango_font_map_create_context(fontMap);
    g_object_unref(fontMap);
    pango_cairo_context_set_resolution(made, 72);
    cairo_font_options_t* fontOptions = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(made, fontOptions);
    cairo_font_options_destroy(fontOptions);
    pango_context_set_round_glyph_positions(made, FALSE);
    pango_context_set_language(made, pango_language_from_string("zh-cn"));
    pango_context_set_base_dir(made, PANGO_DIRECTION_LTR);
    return made;
}

// A thread's context made ahead on a thread of its own (see TextLayout::prepareFonts). Never
// destroyed: the thread making it may still run while the process ends.
struct PreparedContext {
    std::mutex mutex;
    std::thread::id forThread;
    std::future<PangoContext*> made;
};

PreparedContext& preparedContext()
{
    static auto* prepared = new PreparedContext;
    return *prepared;
}

// The context made ahead for this thread, once: waits for it while it is being made.
PangoContext* takePreparedContext()
{
    auto& prepared = preparedContext();
    std::future<PangoContext*> made;
    {
        const std::lock_guard lock(prepared.mutex);
        if (prepared.forThread != std::this_thread::get_id() || !prepared.made.valid())
            return nullptr;
        made = std::move(prepared.made);
    }
    return made.get();
}

// One fixed context per thread: Pango objects are not shared between threads. A context made ahead
// for a thread is handed to it once made, and used by it alone.
thread_local PangoContext* threadContext = nullptr;

PangoContext* fixedContext()
{
    if (!threadContext) {
        PangoContext* prepared = takePreparedContext();
        threadContext = prepared ? prepared : makeFixedContext();
    }
    return threadContext;
}

int toPango(double points)
{
    if (!std::isfinite(points))
        return 0;
    return static_cast<int>(std::llround(std::clamp(points, -1e6, 1e6) * PANGO_SCALE));
}

double fromPango(int units) { return static_cast<double>(units) / PANGO_SCALE; }

PangoWeight pangoWeight(Font::Weight weight)
{
    switch (weight) {
    case Font::Weight::regular:
        return PANGO_WEIGHT_NORMAL;
    case Font::Weight::medium:
        return PANGO_WEIGHT_MEDIUM;
    case Font::Weight::semibold:
        return PANGO_WEIGHT_SEMIBOLD;
    case Font::Weight::bold:
        return PANGO_WEIGHT_BOLD;
    case Font::Weight::heavy:
        return PANGO_WEIGHT_HEAVY;
    }
    return PANGO_WEIGHT_NORMAL;
}

// The size the font is drawn at: a size that is no number, or out of all measure, draws sensibly.
double drawnSize(const Font& font)
{
    return std::isfinite(font.size) ? std::clamp(font.size, 0.01, 10000.0) : 17.0;
}

PangoFontDescription* describe(const Font& font)
{
    PangoFontDescription* description = pango_font_description_new();
    // The system family follows as the fallback, so CJK in a Latin face draws as the system font.
    const std::string families
        = font.family == Font::systemFamily ? font.family : font.family + "," + Font::systemFamily;
    pango_font_description_set_family(description, families.c_str());
    pango_font_description_set_weight(description, pangoWeight(font.weight));
    pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, drawnSize(font) * PANGO_SCALE);
    return description;
}

guint16 channel(double value) { return static_cast<guint16>(std::lround(std::clamp(value, 0.0, 1.0) * 65535)); }

void insert(PangoAttrList* list, PangoAttribute* attribute, guint start, guint end)
{
    attribute->start_index = start;
    attribute->end_index = end;
    pango_attr_list_insert(list, attribute);
}

// Pango takes an alpha of 0 as "unset", so a clear colour draws at the least alpha there is.
guint16 alphaChannel(double alpha) { return std::max<guint16>(channel(alpha), 1); }

// The text's attributes as Pango attributes over byte ranges. Runs are flattened first so that the
// later run wins exactly as attributesAt says; `colorOf` picks the colour each piece draws in.
PangoAttrList* pangoAttributes(const AttributedString& text, const std::function<Color(const TextAttributes&)>& colorOf)
{
    std::set<std::size_t> bounds { 0, text.length() };
    for (const auto& run : text.runs()) {
        bounds.insert(run.range.location);
        bounds.insert(run.range.end());
    }
    PangoAttrList* list = pango_attr_list_new();
    // A phone breaks a word that does not fit a line without adding a hyphen; Pango adds one unless
    // told not to, which would change both the text shown (an address would gain "-") and its size.
    insert(list, pango_attr_insert_hyphens_new(FALSE), PANGO_ATTR_INDEX_FROM_TEXT_BEGINNING, PANGO_ATTR_INDEX_TO_TEXT_END);
    for (auto it = bounds.begin(); std::next(it) != bounds.end(); ++it) {
        const auto attributes = text.attributesAt(*it);
        const auto start = static_cast<guint>(core::Utf16::byteOffset(text.text(), *it));
        const auto end = static_cast<guint>(core::Utf16::byteOffset(text.text(), *std::next(it)));
        if (start >= end)
            continue;
        PangoFontDescription* description = describe(attributes.font.value_or(Font {}));
        insert(list, pango_attr_font_desc_new(description), start, end);
        pango_font_description_free(description);
        const Color color = colorOf(attributes);
        insert(list, pango_attr_foreground_new(channel(color.red), channel(color.green), channel(color.blue)), start, end);
        insert(list, pango_attr_foreground_alpha_new(alphaChannel(color.alpha)), start, end);
        if (attributes.kerning && *attributes.kerning != 0)
            insert(list, pango_attr_letter_spacing_new(toPango(*attributes.kerning)), start, end);
        if (attributes.underline.value_or(false))
            insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
    }
    return list;
}

PangoAlignment pangoAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::right:
        return PANGO_ALIGN_RIGHT;
    case TextAlignment::left:
    case TextAlignment::justified:
    case TextAlignment::natural:
        return PANGO_ALIGN_LEFT;
    }
    return PANGO_ALIGN_LEFT;
}

std::optional<PangoEllipsizeMode> ellipsisFor(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::truncateHead:
        return PANGO_ELLIPSIZE_START;
    case LineBreakMode::truncateMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::truncateTail:
        return PANGO_ELLIPSIZE_END;
    case LineBreakMode::wordWrap:
    case LineBreakMode::charWrap:
    case LineBreakMode::clip:
        return std::nullopt;
    }
    return std::nullopt;
}

struct VerticalMetrics {
    int ascent { 0 };
    int descent { 0 };
};

// The system font's lines as the phone's have them, about 1.2 em, in parts of the size: the phone's
// system font is a Latin face whose Chinese characters a fallback draws on those lines. Here the system
// font and the Chinese faces draw in one CJK face whose own lines are 1.45 em, which would push the
// second line of many two-line texts out of their labels. Its ideographs reach 0.81 em above the
// baseline and its Latin descenders 0.25 em below, so the glyphs stay within these lines.
constexpr double systemAscent = 0.95;
constexpr double systemDescent = 0.25;

// How far a line in `font` reaches above and below its baseline, in Pango units: the face's own, not
// that of a fallback which draws some of its characters. Kept per thread, as the fonts are.
VerticalMetrics metricsOf(const Font& font)
{
    if (font.family == Font::systemFamily)
        return { toPango(drawnSize(font) * systemAscent), toPango(drawnSize(font) * systemDescent) };
    using Key = std::tuple<std::string, Font::Weight, bool, double>;
    thread_local std::map<Key, VerticalMetrics> known;
    const Key key { font.family, font.weight, font.italic, font.size };
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    VerticalMetrics metrics;
    PangoFontDescription* description = describe(font);
    if (PangoFont* loaded = pango_context_load_font(fixedContext(), description)) {
        PangoFontMetrics* faceMetrics = pango_font_get_metrics(loaded, pango_context_get_language(fixedContext()));
        metrics = { pango_font_metrics_get_ascent(faceMetrics), pango_font_metrics_get_descent(faceMetrics) };
        pango_font_metrics_unref(faceMetrics);
        g_object_unref(loaded);
    }
    pango_font_description_free(description);
    known.emplace(key, metrics);
    return metrics;
}

// The font the text asks for at a byte of it.
Font fontAt(const AttributedString& text, int byteIndex)
{
    const auto position = core::Utf16::unitOffset(text.text(), static_cast<std::size_t>(std::max(byteIndex, 0)));
    return text.attributesAt(position).font.value_or(Font {});
}

// The spacing below the lines of the paragraph that starts at `byteIndex`: its first character's.
int lineSpacingAt(const AttributedString& text, int byteIndex)
{
    const auto position = core::Utf16::unitOffset(text.text(), static_cast<std::size_t>(byteIndex));
    const auto paragraph = text.attributesAt(position).paragraph;
    return paragraph ? std::max(0, toPango(paragraph->lineSpacing)) : 0;
}

// The text's paragraph style settles what it sets; the options hold the label's own alignment and
// line-break mode for a text that leaves them at their defaults. Line spacing is each paragraph's own.
ParagraphStyle effectiveParagraph(const AttributedString& text, const TextLayout::Options& options)
{
    auto paragraph = text.attributesAt(0).paragraph.value_or(ParagraphStyle {});
    if (paragraph.alignment == TextAlignment::natural)
        paragraph.alignment = options.alignment;
    if (paragraph.lineBreakMode == LineBreakMode::wordWrap)
        paragraph.lineBreakMode = options.lineBreakMode;
    return paragraph;
}

} // namespace

void PangoTextFrame::prepareContext(const std::vector<Font>& fonts)
{
    if (threadContext)
        return;
    auto& prepared = preparedContext();
    const std::lock_guard lock(prepared.mutex);
    if (prepared.made.valid())
        return;
    std::packaged_task<PangoContext*()> make([fonts] {
        PangoContext* context = makeFixedContext();
        // Laying out a character in a font reads the machine's font configuration, matches the font
        // and opens its face, all kept in the context's font map for the text that comes.
        PangoLayout* layout = pango_layout_new(context);
        for (const auto& font : fonts) {
            PangoFontDescription* description = describe(font);
            pango_layout_set_font_description(layout, description);
            pango_font_description_free(description);
            pango_layout_set_text(layout, "0", 1);
            pango_layout_get_size(layout, nullptr, nullptr);
        }
        g_object_unref(layout);
        return context;
    });
    prepared.forThread = std::this_thread::get_id();
    prepared.made = make.get_future();
    try {
        std::thread(std::move(make)).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the first text makes the context itself, as without preparing.
        prepared.made = {};
    }
}

void PangoTextFrame::finishPreparingContext()
{
    auto& prepared = preparedContext();
    const std::lock_guard lock(prepared.mutex);
    if (prepared.made.valid())
        prepared.made.wait();
}

PangoTextFrame::PangoTextFrame(const AttributedString& text, const TextLayout::Options& options)
    : m_text(text)
    , m_options(options)
    , m_layout(pango_layout_new(fixedContext()))
{
    // Pango would replace a NUL by three bytes; a space keeps every byte offset where it was.
    auto shown = text.text();
    std::replace(shown.begin(), shown.end(), '\0', ' ');
    pango_layout_set_text(m_layout, shown.c_str(), static_cast<int>(shown.size()));
    PangoAttrList* attributes = pangoAttributes(text, [](const TextAttributes& a) { return a.color.value_or(Color::black()); });
    pango_layout_set_attributes(m_layout, attributes);
    pango_attr_list_unref(attributes);

    const auto paragraph = effectiveParagraph(text, options);
    const int width = toPango(options.maxSize.width);
    pango_layout_set_width(m_layout, width > 0 ? width : -1);
    pango_layout_set_wrap(m_layout, paragraph.lineBreakMode == LineBreakMode::charWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(m_layout, pangoAlignment(paragraph.alignment));
    pango_layout_set_justify(m_layout, paragraph.alignment == TextAlignment::justified);
    pango_layout_set_auto_dir(m_layout, paragraph.alignment == TextAlignment::natural);
    m_indent = toPango(paragraph.firstLineHeadIndent);
    pango_layout_set_indent(m_layout, m_indent);

    if (text.text().empty())
        return;
    fitLines(options);
    if (isTruncated() && width > 0 && ellipsisFor(paragraph.lineBreakMode)) {
        truncate(paragraph.lineBreakMode);
        m_lines = lines();
        m_shifts = lineShifts(m_lines);
    }

    int measuredWidth = 0;
    m_visibleLines = std::min<int>(m_visibleLines, static_cast<int>(m_lines.size()));
    for (int i = 0; i < m_visibleLines; ++i) {
        const auto& line = m_lines[static_cast<std::size_t>(i)];
        measuredWidth = std::max(measuredWidth, line.width + (line.startsParagraph ? std::max(m_indent, 0) : 0));
    }
    m_size = { fromPango(measuredWidth), fromPango(shiftedBottom(m_lines, static_cast<std::size_t>(m_visibleLines) - 1)) };
}

PangoTextFrame::~PangoTextFrame() { g_object_unref(m_layout); }

bool PangoTextFrame::isTruncated() const { return m_visibleLines < m_totalLines; }

std::vector<PangoTextFrame::Line> PangoTextFrame::lines() const
{
    std::vector<Line> result;
    int stacked = 0;
    PangoLayoutIter* iterator = pango_layout_get_iter(m_layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iterator, nullptr, &logical);
        const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iterator);
        VerticalMetrics tallest;
        const auto include = [&](int byteIndex) {
            const auto metrics = metricsOf(fontAt(m_text, byteIndex));
            tallest.ascent = std::max(tallest.ascent, metrics.ascent);
            tallest.descent = std::max(tallest.descent, metrics.descent);
        };
        for (const GSList* item = line->runs; item; item = item->next)
            include(static_cast<const PangoGlyphItem*>(item->data)->item->offset);
        // An empty line (after a final line break) is as tall as the text where it starts.
        if (!line->runs)
            include(line->start_index > 0 && line->start_index >= static_cast<int>(m_text.text().size()) ? line->start_index - 1 : line->start_index);
        const int baseline = stacked + tallest.ascent;
        const int bottom = baseline + tallest.descent;
        result.push_back({ stacked, baseline, bottom, logical.y, pango_layout_iter_get_baseline(iterator), logical.y + logical.height,
            logical.width, line->is_paragraph_start != 0, line->start_index });
        stacked = bottom;
    } while (pango_layout_iter_next_line(iterator));
    pango_layout_iter_free(iterator);
    return result;
}

std::vector<int> PangoTextFrame::lineShifts(const std::vector<Line>& lines) const
{
    std::vector<int> shifts;
    shifts.reserve(lines.size());
    int shift = 0;
    int spacing = 0;
    for (const auto& line : lines) {
        if (line.startsParagraph)
            spacing = lineSpacingAt(m_text, line.startIndex);
        shifts.push_back(shift);
        shift += spacing;
    }
    return shifts;
}

int PangoTextFrame::shiftedBottom(const std::vector<Line>& lines, std::size_t index) const
{
    return lines[index].bottom + m_shifts[index];
}

void PangoTextFrame::fitLines(const TextLayout::Options& options)
{
    m_lines = lines();
    const auto& all = m_lines;
    m_shifts = lineShifts(all);
    m_totalLines = static_cast<int>(all.size());
    m_visibleLines = options.numberOfLines > 0 ? std::min(options.numberOfLines, m_totalLines) : m_totalLines;
    const int height = toPango(options.maxSize.height);
    if (height > 0) {
        while (m_visibleLines > 1 && shiftedBottom(all, static_cast<std::size_t>(m_visibleLines) - 1) > height)
            --m_visibleLines;
    }
}

void PangoTextFrame::truncate(LineBreakMode mode)
{
    const auto ellipsis = ellipsisFor(mode);
    if (!ellipsis)
        return;
    const auto all = m_lines;
    const bool oneParagraph = std::none_of(all.begin() + 1, all.end(), [](const Line& line) { return line.startsParagraph; });
    pango_layout_set_ellipsize(m_layout, *ellipsis);
    if (oneParagraph) {
        pango_layout_set_height(m_layout, -m_visibleLines);
        return;
    }
    // A negative height counts lines per paragraph, so several paragraphs need a height in units.
    // Pango guesses from the height of the line before whether a line is the last, so the height
    // that ends exactly at the visible lines is searched for: the least that still shows them all.
    int tallest = 0;
    for (const auto& line : all)
        tallest = std::max(tallest, line.pangoBottom - line.pangoTop);
    int low = all[static_cast<std::size_t>(m_visibleLines) - 1].pangoBottom;
    int high = low + 3 * tallest;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        pango_layout_set_height(m_layout, middle);
        if (pango_layout_get_line_count(m_layout) >= m_visibleLines)
            high = middle;
        else
            low = middle + 1;
    }
    pango_layout_set_height(m_layout, low);
}

void PangoTextFrame::drawPass(cairo_t* context, PangoLayout* layout, Point origin) const
{
    cairo_save(context);
    if (isTruncated()) {
        // Hidden lines of a mode that does not truncate are cut off below the last visible line.
        double x1, y1, x2, y2;
        cairo_clip_extents(context, &x1, &y1, &x2, &y2);
        cairo_rectangle(context, x1, y1, x2 - x1, origin.y + m_size.height - y1);
        cairo_clip(context);
    }
    showLines(context, layout, origin);
    // The path is not part of the saved state; leave none behind for the caller's next shape.
    cairo_new_path(context);
    cairo_restore(context);
}

void PangoTextFrame::showLines(cairo_t* context, PangoLayout* layout, Point origin) const
{
    // The lines of a copy of the layout (a shadow's silhouette) are those of the frame's own.
    PangoLayoutIter* iterator = pango_layout_get_iter(layout);
    std::size_t index = 0;
    do {
        if (index >= static_cast<std::size_t>(m_visibleLines) || index >= m_lines.size())
            break;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iterator, nullptr, &logical);
        const int baseline = m_lines[index].baseline + m_shifts[index];
        cairo_move_to(context, origin.x + fromPango(logical.x), origin.y + fromPango(baseline));
        pango_cairo_show_layout_line(context, pango_layout_iter_get_line_readonly(iterator));
        ++index;
    } while (pango_layout_iter_next_line(iterator));
    pango_layout_iter_free(iterator);
}

void PangoTextFrame::draw(cairo_t* context, Point origin) const
{
    if (m_text.text().empty())
        return;
    for (const auto& shadow : shadows())
        drawShadow(context, origin, shadow);
    drawPass(context, m_layout, origin);
}

std::vector<Shadow> PangoTextFrame::shadows() const
{
    std::vector<Shadow> shadows;
    const auto note = [&](const std::optional<Shadow>& shadow) {
        if (shadow && std::find(shadows.begin(), shadows.end(), *shadow) == shadows.end())
            shadows.push_back(*shadow);
    };
    note(m_text.baseAttributes().shadow);
    for (const auto& run : m_text.runs())
        note(run.attributes.shadow);
    return shadows;
}

Rect PangoTextFrame::drawnBounds(Point origin) const
{
    if (m_text.text().empty())
        return {};
    if (!m_drawnBounds) {
        const Rect ink = inkBounds(m_layout, {});
        Rect drawn = Rect { {}, m_size }.united(ink);
        // A shadow blurs out around the offset ink (see ShadowPainter).
        for (const auto& shadow : shadows()) {
            const double pad = std::ceil(std::max(shadow.radius, 0.0) * 1.5) + 2;
            drawn = drawn.united(ink.offsetBy(shadow.offset.width, shadow.offset.height).inset({ -pad, -pad, -pad, -pad }));
        }
        m_drawnBounds = drawn;
    }
    return m_drawnBounds->offsetBy(origin.x, origin.y);
}

void PangoTextFrame::drawShadow(cairo_t* context, Point origin, const Shadow& shadow) const
{
    // The same lines again, with only the characters that carry this shadow inked.
    PangoLayout* silhouette = pango_layout_copy(m_layout);
    PangoAttrList* attributes = pangoAttributes(m_text, [&](const TextAttributes& a) {
        return a.shadow == shadow ? Color::black() : Color::clear();
    });
    pango_layout_set_attributes(silhouette, attributes);
    pango_attr_list_unref(attributes);
    ShadowPainter::paint(context, inkBounds(silhouette, origin), shadow, [&](cairo_t* mask) { drawPass(mask, silhouette, origin); });
    g_object_unref(silhouette);
}

Rect PangoTextFrame::inkBounds(PangoLayout* layout, Point origin) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    PangoLayoutIter* iterator = pango_layout_get_iter(layout);
    std::size_t index = 0;
    do {
        if (index >= static_cast<std::size_t>(m_visibleLines) || index >= m_lines.size())
            break;
        PangoRectangle ink;
        pango_layout_iter_get_line_extents(iterator, &ink, nullptr);
        if (ink.width > 0 && ink.height > 0) {
            // From where Pango put the line to where it is drawn.
            const int moved = m_lines[index].baseline + m_shifts[index] - pango_layout_iter_get_baseline(iterator);
            left = any ? std::min(left, ink.x) : ink.x;
            right = any ? std::max(right, ink.x + ink.width) : ink.x + ink.width;
            top = any ? std::min(top, ink.y + moved) : ink.y + moved;
            bottom = any ? std::max(bottom, ink.y + ink.height + moved) : ink.y + ink.height + moved;
            any = true;
        }
        ++index;
    } while (pango_layout_iter_next_line(iterator));
    pango_layout_iter_free(iterator);
    return { origin.x + fromPango(left), origin.y + fromPango(top), fromPango(right - left), fromPango(bottom - top) };
}

std::optional<std::size_t> PangoTextFrame::characterIndexAt(Point point) const
{
    if (m_text.text().empty() || point.y < 0 || point.y >= m_size.height || point.x < 0)
        return std::nullopt;
    // The line under the point, the spacing below a line counting as that line's; then the point
    // as Pango sees it, at the same depth into the line where Pango put it.
    const int y = toPango(point.y);
    std::size_t index = 0;
    for (std::size_t i = 1; i < m_lines.size() && i < static_cast<std::size_t>(m_visibleLines); ++i) {
        if (m_lines[i].top + m_shifts[i] <= y)
            index = i;
    }
    const auto& line = m_lines[index];
    const int intoLine = y - m_shifts[index] - line.top;
    const int pangoY = std::clamp(line.pangoTop + intoLine, line.pangoTop, std::max(line.pangoTop, line.pangoBottom - 1));
    int byteIndex = 0;
    int trailing = 0;
    if (!pango_layout_xy_to_index(m_layout, toPango(point.x), pangoY, &byteIndex, &trailing))
        return std::nullopt;
    return core::Utf16::unitOffset(m_text.text(), static_cast<std::size_t>(byteIndex));
}

std::size_t PangoTextFrame::lineNear(const std::vector<Line>& lines, int y) const
{
    std::size_t line = 0;
    const std::size_t visible = std::min(lines.size(), static_cast<std::size_t>(std::max(m_visibleLines, 1)));
    for (std::size_t i = 1; i < visible && i < m_shifts.size(); ++i) {
        if (lines[i].top + m_shifts[i] <= y)
            line = i;
    }
    return line;
}

Rect PangoTextFrame::caretRect(std::size_t index) const
{
    if (m_text.text().empty()) {
        // A line of the text's own font, as a space would take it.
        const AttributedString space(" ", m_text.baseAttributes());
        const Rect caret = PangoTextFrame(space, m_options).caretRect(0);
        return { m_options.alignment == TextAlignment::center ? m_options.maxSize.width / 2 : caret.x(), caret.y(), 0, caret.height() };
    }
    const auto byte = static_cast<int>(core::Utf16::byteOffset(m_text.text(), index));
    PangoRectangle strong;
    pango_layout_get_cursor_pos(m_layout, byte, &strong, nullptr);
    int line = 0;
    int x = 0;
    pango_layout_index_to_line_x(m_layout, byte, FALSE, &line, &x);
    if (line < 0 || static_cast<std::size_t>(line) >= m_lines.size())
        return { fromPango(strong.x), fromPango(strong.y), 0, fromPango(strong.height) };
    // As tall as the line where the text is drawn, not where Pango would have stacked it.
    const auto at = static_cast<std::size_t>(line);
    const Line& drawn = m_lines[at];
    return { fromPango(strong.x), fromPango(drawn.top + m_shifts[at]), 0, fromPango(drawn.bottom - drawn.top) };
}

std::size_t PangoTextFrame::caretIndexAt(Point point) const
{
    const std::string& text = m_text.text();
    if (text.empty())
        return 0;
    const auto all = lines();
    const std::size_t line = lineNear(all, toPango(point.y));
    // Above or below the text, the nearest line's height; left of it, its start. Then the same depth
    // into the line where Pango put it.
    const int drawnY = std::clamp(toPango(point.y) - m_shifts[line], all[line].top, std::max(all[line].top, all[line].bottom - 1));
    const int y = std::clamp(all[line].pangoTop + drawnY - all[line].top, all[line].pangoTop, std::max(all[line].pangoTop, all[line].pangoBottom - 1));
    int index = 0;
    int trailing = 0;
    pango_layout_xy_to_index(m_layout, toPango(point.x), y, &index, &trailing);
    // A point on the second half of a character stands after it.
    std::size_t byte = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(text.size())));
    for (; trailing > 0 && byte < text.size(); --trailing) {
        ++byte;
        while (byte < text.size() && (static_cast<unsigned char>(text[byte]) & 0xC0) == 0x80)
            ++byte;
    }
    return core::Utf16::unitOffset(text, byte);
}

} // namespace platform::graphics
